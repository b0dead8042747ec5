#include "content/scenes/hud_textures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/media/image.h"
#include "content/media/png_writer.h"

namespace content::scenes {
namespace {

using media::Hex;
using media::Image;
using media::Rgba;

constexpr float kPi = std::numbers::pi_v<float>;

// Paints every pixel whose signed distance (negative inside) the shape gives, with a one
// pixel soft edge.
template <class Distance>
void Paint(Image& img, const Rgba& c, Distance&& d) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const float dist = d(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float coverage = std::clamp(0.5f - dist, 0.0f, 1.0f);
      if (coverage > 0) img.Blend(x, y, c, coverage, false);
    }
}

void Ring(Image& img, float cx, float cy, float inner, float outer, const Rgba& c) {
  Paint(img, c, [&](float x, float y) {
    const float r = std::hypot(x - cx, y - cy);
    return std::max(inner - r, r - outer);
  });
}

void Disc(Image& img, float cx, float cy, float radius, const Rgba& c) {
  Ring(img, cx, cy, -1, radius, c);
}

// A bar from (x0, y0) to (x1, y1) with round ends.
void Bar(Image& img, float x0, float y0, float x1, float y1, float halfWidth, const Rgba& c) {
  Paint(img, c, [&](float x, float y) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - halfWidth;
  });
}

// Image y runs down; angles here are anticlockwise on screen from +x.
float ScreenY(float cy, float radius, float degrees) {
  return cy - radius * std::sin(degrees * kPi / 180);
}
float ScreenX(float cx, float radius, float degrees) {
  return cx + radius * std::cos(degrees * kPi / 180);
}

Image SteeringWheel() {
  const int n = 256;
  const float c = n / 2.0f;
  Image img(n, n, {0, 0, 0, 0});
  const Rgba rim = Hex(0x22262e, 0.92f), grip = Hex(0x3a404c, 0.95f), hub = Hex(0x2d323b, 0.95f);
  Ring(img, c, c, 96, 124, rim);
  Ring(img, c, c, 102, 118, grip);
  // Three spokes: left, right and down, so that the wheel's turn is easy to read.
  for (float a : {0.0f, 180.0f, 270.0f})
    Bar(img, c, c, ScreenX(c, 100, a), ScreenY(c, 100, a), 10, rim);
  Disc(img, c, c, 34, hub);
  // The top mark shows where straight ahead is.
  Bar(img, c, c - 122, c, c - 98, 6, Hex(0xf2b31e));
  return img;
}

Image Pedal(int w, int h, const Rgba& tint) {
  Image img(w, h, {0, 0, 0, 0});
  img.FillBox(w / 2.0f, h / 2.0f, w / 2.0f - 3, h / 2.0f - 3, 18, 1.5f, Hex(0x1d2027, 0.92f),
              false);
  img.FillBox(w / 2.0f, h / 2.0f, w / 2.0f - 10, h / 2.0f - 10, 12, 1.5f, Hex(0x353a44), false);
  // Ribs across the pad.
  for (float y = 24; y < h - 20; y += 22)
    img.FillBox(w / 2.0f, y, w / 2.0f - 22, 4, 4, 1.0f, tint, false);
  return img;
}

Image RpmDial() {
  const int n = 256;
  const float c = n / 2.0f;
  Image img(n, n, {0, 0, 0, 0});
  Disc(img, c, c, 124, Hex(0x161a21, 0.85f));
  Ring(img, c, c, 118, 124, Hex(0x6a7280));
  // Marks every 500 rpm from 0 to 3000; the last 500 in red.
  for (int rpm = 0; rpm <= 3000; rpm += 250) {
    const float a = 180 - kDegreesPer2500Rpm * static_cast<float>(rpm) / 2500;
    const bool major = rpm % 500 == 0;
    const Rgba col = rpm > 2500 ? Hex(0xe8412c) : Hex(0xe6e9ee);
    const float r0 = major ? 92.0f : 102.0f;
    Bar(img, ScreenX(c, r0, a), ScreenY(c, r0, a), ScreenX(c, 112, a), ScreenY(c, 112, a),
        major ? 3.5f : 2.0f, col);
  }
  Disc(img, c, c, 12, Hex(0x9aa3b1));
  return img;
}

Image RpmNeedle() {
  // The hub end lies at the right edge; the widget's pivot goes there.
  Image img(128, 16, {0, 0, 0, 0});
  Bar(img, 10, 8, 120, 8, 3.5f, Hex(0xf2542d));
  return img;
}

void Write(ContentWriter& out, const char* path, const Image& img) {
  const std::vector<std::uint8_t> png = media::EncodePng(img);
  if (png.empty()) {
    out.AddError(std::string(path) + ": the picture could not be encoded as PNG");
    return;
  }
  out.WriteBinary(path, ".png", png);
}

}  // namespace

void WriteHudTextures(ContentWriter& out) {
  Write(out, kWheelTexture, SteeringWheel());
  Write(out, kGasPedalTexture, Pedal(128, 224, Hex(0x4fd16b)));
  Write(out, kBrakePedalTexture, Pedal(160, 160, Hex(0xe8412c)));
  Write(out, kRpmDialTexture, RpmDial());
  Write(out, kRpmNeedleTexture, RpmNeedle());
}

}  // namespace content::scenes
