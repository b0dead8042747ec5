// The garage's own pictures, drawn in code: the concrete floor slab, the turntable's plate,
// the depot's sign board and the slats of a roller shutter.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/media/image.h"
#include "content/media/noise.h"
#include "content/media/png_writer.h"
#include "content/media/rng.h"
#include "content/scenes/garage_kit.h"

namespace content::scenes::garage {
namespace {

using media::Hex;
using media::Image;
using media::Rgba;

constexpr std::uint64_t kSeed = 0x6a72a6e;  // the garage's own stream: fixed, like its layout

void Write(ContentWriter& out, const std::string& path, const Image& img) {
  out.WriteBinary(path, ".png", media::EncodePng(img));
}

// One slab of floor between saw-cut joints along two edges, so the joints run every tile.
Image ConcreteFloor() {
  const int n = 256;
  const std::uint64_t seed = media::DeriveSeed(kSeed, "concrete_floor");
  Image img(n, n);
  const Rgba base = Hex(0x8e8880);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double u = (x + 0.5) / n, v = (y + 0.5) / n;
      const double tone = media::TileFbm(u, v, 3, 3, 4, seed) - 0.5;
      const double grain = media::Grain(seed + 7, x, y) - 0.5;
      img.at(x, y) = media::Shade(base, static_cast<float>(1 + 0.12 * tone + 0.04 * grain));
    }
  // A few faint tyre and oil marks; the shapes wrap so the slab stays tileable.
  for (int i = 0; i < 5; ++i) {
    const auto r = [&](int k) { return static_cast<float>(media::HashUnit(seed, i, k)); };
    img.FillEllipse(r(0) * n, r(1) * n, 10 + 22 * r(2), 5 + 10 * r(3), r(4) * 3.14f, 8,
                    Hex(0x5a554e, 0.07f), true);
  }
  for (int k = 0; k < n; ++k) {
    for (int w = 0; w < 2; ++w) {
      img.at(k, w) = media::Shade(img.at(k, w), 0.7f);
      img.at(w, k) = media::Shade(img.at(w, k), 0.7f);
    }
    img.at(k, 2) = media::Shade(img.at(k, 2), 1.06f);
    img.at(2, k) = media::Shade(img.at(2, k), 1.06f);
  }
  return img;
}

// The plate seen from above: a dark steel disc with a few turned grooves, a light ring near
// its edge, a steel rim and the hub in the middle.
Image TurntableTop() {
  const int n = 256;
  Image img(n, n);
  const Rgba plate = Hex(0x33363b), groove = Hex(0x24262a), ring = Hex(0xc9c4b8),
             rim = Hex(0x8a8d92), hub = Hex(0x6f7278);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / (n / 2.0f) - 1, dy = (y + 0.5f) / (n / 2.0f) - 1;
      const float r = std::hypot(dx, dy);
      // The edge of each band is blended over about a pixel.
      const float px = 1.0f / (n / 2.0f);
      auto band = [&](float r0, float r1) {
        return std::clamp((r - r0) / px + 0.5f, 0.0f, 1.0f) *
               std::clamp((r1 - r) / px + 0.5f, 0.0f, 1.0f);
      };
      Rgba c = plate;
      // A slow sheen across the plate keeps the large dark disc from looking flat.
      c = media::Shade(c, 1.0f + 0.08f * (dx - dy) * 0.5f);
      for (float g : {0.22f, 0.45f, 0.66f}) c = media::Lerp(c, groove, band(g, g + 2.5f * px));
      c = media::Lerp(c, ring, band(0.84f, 0.92f));
      c = media::Lerp(c, rim, band(0.955f, 2.0f));
      c = media::Lerp(c, hub, band(-1.0f, 0.075f));
      c = media::Lerp(c, groove, band(0.03f, 0.045f));
      img.at(x, y) = c;
    }
  return img;
}

// Block capitals as strokes on a grid three units wide and six tall (y down); only the
// letters of the board's text.
struct Glyph {
  char letter;
  float width;
  std::vector<std::vector<engine::Vec2>> strokes;
};

const std::vector<Glyph>& Glyphs() {
  static const std::vector<Glyph> glyphs = {
      {'K', 3, {{{0, 0}, {0, 6}}, {{3, 0}, {0, 3.6f}}, {{1.1f, 2.6f}, {3, 6}}}},
      {'E', 3, {{{3, 0}, {0, 0}, {0, 6}, {3, 6}}, {{0, 3}, {2.4f, 3}}}},
      {'R',
       3,
       {{{0, 6}, {0, 0}, {2.2f, 0}, {3, 0.8f}, {3, 2.2f}, {2.2f, 3}, {0, 3}}, {{1.6f, 3}, {3, 6}}}},
      {'B',
       3,
       {{{0, 3},
         {2.1f, 3},
         {2.8f, 2.3f},
         {2.8f, 0.7f},
         {2.1f, 0},
         {0, 0},
         {0, 6},
         {2.2f, 6},
         {3, 5.2f},
         {3, 3.8f},
         {2.2f, 3}}}},
      {'S',
       3,
       {{{3, 0.9f},
         {2.1f, 0},
         {0.9f, 0},
         {0, 0.9f},
         {0, 2.1f},
         {0.9f, 3},
         {2.1f, 3},
         {3, 3.9f},
         {3, 5.1f},
         {2.1f, 6},
         {0.9f, 6},
         {0, 5.1f}}}},
      {'I', 0, {{{0, 0}, {0, 6}}}},
      {'D', 3, {{{0, 0}, {0, 6}, {1.8f, 6}, {3, 4.8f}, {3, 1.2f}, {1.8f, 0}, {0, 0}}}},
      {'P', 3, {{{0, 6}, {0, 0}, {2.2f, 0}, {3, 0.8f}, {3, 2.2f}, {2.2f, 3}, {0, 3}}}},
      {'O',
       3,
       {{{0.9f, 0},
         {2.1f, 0},
         {3, 0.9f},
         {3, 5.1f},
         {2.1f, 6},
         {0.9f, 6},
         {0, 5.1f},
         {0, 0.9f},
         {0.9f, 0}}}},
      {'T', 3.2f, {{{0, 0}, {3.2f, 0}}, {{1.6f, 0}, {1.6f, 6}}}},
  };
  return glyphs;
}

struct Segment {
  engine::Vec2 a, b;
};

// The text laid out centred on (cx, cy) in pixels, as segments: letters `height` pixels tall,
// or smaller where the line would be wider than maxWidth.
std::vector<Segment> LayOut(const std::string& text, float cx, float cy, float height,
                            float maxWidth) {
  constexpr float kGap = 1.1f, kSpace = 2.2f;
  std::vector<std::pair<const Glyph*, float>> placed;  // glyph and its left edge in units
  float x = 0;
  for (const char ch : text) {
    if (ch == ' ') {
      x += kSpace;
      continue;
    }
    const auto g = std::find_if(Glyphs().begin(), Glyphs().end(),
                                [&](const Glyph& gl) { return gl.letter == ch; });
    if (g == Glyphs().end()) continue;
    placed.push_back({&*g, x});
    x += g->width + kGap;
  }
  const float width = x - kGap;
  const float s = std::min(height / 6, maxWidth / width);
  std::vector<Segment> out;
  for (const auto& [g, left] : placed)
    for (const auto& stroke : g->strokes)
      for (size_t i = 0; i + 1 < stroke.size(); ++i) {
        auto at = [&](const engine::Vec2& p) {
          return engine::Vec2{cx + (left + p.x - width / 2) * s, cy + (p.y - 3) * s};
        };
        out.push_back({at(stroke[i]), at(stroke[i + 1])});
      }
  return out;
}

void Strokes(Image& img, const std::vector<Segment>& segments, float halfWidth, float dx, float dy,
             const Rgba& c) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const engine::Vec2 p{x + 0.5f - dx, y + 0.5f - dy};
      float d = 1e9f;
      for (const Segment& s : segments) {
        const engine::Vec2 ab = s.b - s.a;
        const float t = std::clamp(glm::dot(p - s.a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        d = std::min(d, glm::length(p - (s.a + t * ab)));
      }
      const float coverage = std::clamp(halfWidth - d + 0.5f, 0.0f, 1.0f);
      if (coverage > 0) img.Blend(x, y, c, coverage, false);
    }
}

// The depot's name in cream on a deep green board with a thin gold line inside its edge.
Image DepotSign() {
  const int w = 512, h = 128;
  Image img(w, h, Hex(0x1e4a39));
  img.FillBox(w / 2.0f, h / 2.0f, w / 2.0f - 8, h / 2.0f - 8, 10, 1, Hex(0xd8b65a), false);
  img.FillBox(w / 2.0f, h / 2.0f, w / 2.0f - 11, h / 2.0f - 11, 8, 1, Hex(0x1e4a39), false);
  const std::vector<Segment> text = LayOut("KERBSIDE DEPOT", w / 2.0f, h / 2.0f, 58, w - 64.0f);
  Strokes(img, text, 4.6f, 1.5f, 2.5f, Hex(0x0c1f17, 0.55f));
  Strokes(img, text, 4.6f, 0, 0, Hex(0xf3ead2));
  return img;
}

// Eight slats of a roller shutter: each lit along its upper curve, a dark joint below.
Image Shutter() {
  const int n = 64, slat = n / 8;
  Image img(n, n);
  for (int y = 0; y < n; ++y) {
    const int k = y % slat;
    const float shade = k == slat - 1 ? 0.55f : k == 0 ? 1.12f : 1.0f - 0.03f * k;
    for (int x = 0; x < n; ++x) img.at(x, y) = media::Shade(Hex(0xd4d8dc), shade);
  }
  return img;
}

}  // namespace

void WriteGarageTextures(ContentWriter& out) {
  Write(out, kFloorTexture, ConcreteFloor());
  Write(out, kTurntableTexture, TurntableTop());
  Write(out, kSignTexture, DepotSign());
  Write(out, kShutterTexture, Shutter());
}

}  // namespace content::scenes::garage
