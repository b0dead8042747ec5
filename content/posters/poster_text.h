#pragma once
// Lines of text drawn into generated pictures in the UI's own typeface (DejaVu Sans Bold,
// rasterised by the engine's font code at the size asked for), so posters read like the
// game's screens.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "content/media/image.h"
#include "engine/ui/font.h"

namespace content::posters {

class PosterType {
 public:
  explicit PosterType(std::string fontPath);
  ~PosterType();

  // False, with why, when the typeface cannot be read.
  bool ok(std::string& why);
  // The width of the line at this size, in pixels.
  float Width(std::string_view text, float pixelHeight);
  // The largest size up to `pixelHeight` at which the line fits `maxWidth`.
  float Fit(std::string_view text, float pixelHeight, float maxWidth);
  // Draws the line with the middle of its capitals on y, starting at x (or centred on x),
  // over a soft drop shadow.
  void Draw(media::Image& image, std::string_view text, float x, float y, float pixelHeight,
            const media::Rgba& colour, bool centred);

 private:
  const engine::Font* At(float pixelHeight);

  std::string path_;
  std::map<int, std::unique_ptr<engine::Font>> sizes_;
  std::string why_;
};

}  // namespace content::posters
