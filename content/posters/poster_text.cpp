/*
 * Draws lines of text by copying glyphs out of font atlases straight into a picture. Measuring,
 * fitting and drawing share one lookup, which loads the typeface at a whole pixel size on first
 * use and keeps it. A load failure is remembered; from then on a size not yet loaded measures as
 * zero and draws nothing, so check ok() first.
 */
#include "content/posters/poster_text.h"

#include <algorithm>
#include <cmath>

namespace content::posters {

PosterType::PosterType(std::string fontPath) : path_(std::move(fontPath)) {}
PosterType::~PosterType() = default;

const engine::Font* PosterType::At(float pixelHeight) {
  // Sizes are rounded to whole pixels and held to at least 4, so 31.6 and 32.4 share the font
  // cached under 32.
  const int size = std::max(4, static_cast<int>(std::lround(pixelHeight)));
  auto& font = sizes_[size];
  // After one failed load the reason stays set and no new size is tried.
  if (!font && why_.empty()) {
    font = engine::Font::Load(path_, static_cast<float>(size), why_);
    if (!font) why_ = path_ + ": " + why_;
  }
  return font.get();
}

bool PosterType::ok(std::string& why) {
  At(32);
  why = why_;
  return why_.empty();
}

float PosterType::Width(std::string_view text, float pixelHeight) {
  const engine::Font* font = At(pixelHeight);
  if (!font) return 0;
  float w = 0;
  char32_t previous = 0;
  for (const char ch : text) {
    // Each byte counts as one code point; the cast through unsigned char keeps bytes above 127
    // from turning negative.
    const auto c = static_cast<char32_t>(static_cast<unsigned char>(ch));
    if (previous) w += font->Kerning(previous, c);
    if (const engine::Font::Glyph* g = font->Find(c)) w += g->advance;
    previous = c;
  }
  return w;
}

float PosterType::Fit(std::string_view text, float pixelHeight, float maxWidth) {
  // Goes down in steps of 2 (84, 82, 80) and stops at 8 or just below, even if the line is still
  // too wide there.
  float size = pixelHeight;
  while (size > 8 && Width(text, size) > maxWidth) size -= 2;
  return size;
}

void PosterType::Draw(media::Image& image, std::string_view text, float x, float y,
                      float pixelHeight, const media::Rgba& colour, bool centred) {
  const engine::Font* font = At(pixelHeight);
  if (!font) return;
  const engine::Texture& atlas = *font->atlas();
  const float width = Width(text, pixelHeight);
  // Capitals stand about 0.72 of the size above the baseline.
  const float baseline = std::round(y + 0.36f * font->pixelHeight());
  const float start = std::round(centred ? x - width / 2 : x);
  const float offset = std::max(1.0f, font->pixelHeight() / 24);
  const media::Rgba shadow{0, 0, 0, 0.55f};
  // The shadow goes first so that the ink covers it; dx shifts it right and down alike, 2.5 pixels
  // at size 60.
  for (const auto& [ink, dx] : {std::pair{shadow, offset}, std::pair{colour, 0.0f}}) {
    float pen = start;
    char32_t previous = 0;
    for (const char ch : text) {
      const auto c = static_cast<char32_t>(static_cast<unsigned char>(ch));
      if (previous) pen += font->Kerning(previous, c);
      previous = c;
      const engine::Font::Glyph* g = font->Find(c);
      if (!g) continue;
      const int x0 = static_cast<int>(std::lround(pen + g->quadMin.x + dx));
      const int y0 = static_cast<int>(std::lround(baseline + g->quadMin.y + dx));
      const int u0 = static_cast<int>(std::lround(g->uvMin.x * atlas.width()));
      const int v0 = static_cast<int>(std::lround(g->uvMin.y * atlas.height()));
      const int w = static_cast<int>(std::lround((g->uvMax.x - g->uvMin.x) * atlas.width()));
      const int h = static_cast<int>(std::lround((g->uvMax.y - g->uvMin.y) * atlas.height()));
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
          // Coverage is the fourth byte of the RGBA texel, copied one texel to one pixel.
          const size_t at = (static_cast<size_t>(v0 + j) * atlas.width() + (u0 + i)) * 4 + 3;
          const float cover = static_cast<float>(atlas.pixels()[at]) / 255.0f;
          if (cover > 0) image.Blend(x0 + i, y0 + j, ink, cover, false);
        }
      pen += g->advance;
    }
  }
}

}  // namespace content::posters
