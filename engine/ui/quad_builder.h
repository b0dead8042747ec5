#pragma once
// Emits the overlay quads of widgets: rectangles in a widget's own space, carried onto the
// canvas by its transform, tinted and faded by its alpha.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/overlay.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

class FontLibrary;

// Shared pictures the widgets draw with.
struct UiResources {
  std::shared_ptr<Texture> rounded;  // a white rounded square for 9-slicing
  float roundedBorderUv = 0;         // the corner's share of the texture on each side
  std::shared_ptr<Texture> ring;     // the same square's outline, a quarter of its radius wide
  float ringBorderUv = 0;
  FontLibrary* fonts = nullptr;
};

// Fills `out` from its start, writing over the quads already there (a frame is mostly the
// same as the one before, so storage and texture handles are reused rather than rebuilt);
// what is left over from a longer earlier list is dropped by Finish or the destructor.
class QuadBuilder {
 public:
  QuadBuilder(std::vector<OverlayQuad>& out, const UiResources& resources)
      : out_(out), resources_(resources) {}
  ~QuadBuilder() { Finish(); }
  QuadBuilder(const QuadBuilder&) = delete;
  QuadBuilder& operator=(const QuadBuilder&) = delete;

  // Cuts the list to the quads written so far.
  void Finish() { out_.resize(count_); }
  // How many quads are written so far: where the next one goes.
  size_t count() const { return count_; }
  // Keeps the n quads already at the write position (what the same drawing wrote there
  // last time) and moves past them.
  void Keep(size_t n) { count_ = std::min(count_ + n, out_.size()); }

  // The transform and alpha of the quads that follow.
  void Begin(const Affine2& toCanvas, float alpha);

  void Solid(const UiRect& r, Color c) { Textured(r, nullptr, {0, 0}, {1, 1}, c); }
  void Textured(const UiRect& r, const std::shared_ptr<Texture>& texture, Vec2 uvMin, Vec2 uvMax,
                Color c);
  // Nine pieces: the corners keep their size (border, canvas units: left, top, right,
  // bottom), the edges stretch one way and the middle both (unless middle is false, for a
  // frame). borderUv is the same border in texture coordinates.
  void Sliced(const UiRect& r, const std::shared_ptr<Texture>& texture, Vec2 uvMin, Vec2 uvMax,
              Vec4 borderUv, Vec4 border, Color c, bool middle = true);
  // A rounded rectangle with corners of the given radius.
  void Rounded(const UiRect& r, float radius, Color c);
  // The outline of a rounded rectangle: a line `width` wide just inside r, with corners
  // four times that in radius.
  void RoundedOutline(const UiRect& r, float width, Color c);

  const UiResources& resources() const { return resources_; }

 private:
  std::vector<OverlayQuad>& out_;
  size_t count_ = 0;
  const UiResources& resources_;
  Affine2 m_;
  float alpha_ = 1;
  float rotation_ = 0;
  Vec2 scale_{1, 1};
  bool flipV_ = false;
  bool degenerate_ = false;
};

// The white rounded square of UiResources: radius pixels of corner around a 2-pixel middle;
// with outline > 0, only a line that many pixels wide along its edge.
std::shared_ptr<Texture> MakeRoundedTexture(int radius, int outline = 0);

}  // namespace engine
