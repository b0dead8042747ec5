#include "engine/ui/quad_builder.h"

#include <algorithm>
#include <cmath>

namespace engine {

void QuadBuilder::Begin(const Affine2& toCanvas, float alpha) {
  m_ = toCanvas;
  alpha_ = alpha;
  // The transform as rotation and scale about each quad's centre; the renderer draws a quad
  // as an upright rectangle turned about its pivot.
  const Vec2 ax = m_.linear[0];
  const float sx = glm::length(ax);
  const float det = m_.Determinant();
  degenerate_ = sx < 1e-6f || std::abs(det) < 1e-9f;
  if (degenerate_) return;
  float sy = det / sx;
  flipV_ = sy < 0;
  sy = std::abs(sy);
  scale_ = {sx, sy};
  rotation_ = glm::degrees(std::atan2(ax.y, ax.x));
  if (std::abs(rotation_) < 1e-4f) rotation_ = 0;
}

void QuadBuilder::Textured(const UiRect& r, const std::shared_ptr<Texture>& texture, Vec2 uvMin,
                           Vec2 uvMax, Color c) {
  c.a *= alpha_;
  if (degenerate_ || c.a <= 0 || r.width <= 0 || r.height <= 0) return;
  if (count_ == out_.size()) out_.emplace_back();
  OverlayQuad& q = out_[count_++];
  const Vec2 centre = m_.Apply(r.center());
  const Vec2 half = r.size() * scale_ * 0.5f;
  q.min = centre - half;
  q.max = centre + half;
  q.uvMin = uvMin;
  q.uvMax = uvMax;
  if (flipV_) std::swap(q.uvMin.y, q.uvMax.y);
  // Assigning the handle it already holds (the usual case) touches no reference count.
  if (q.texture != texture) q.texture = texture;
  q.color = c;
  q.rotation = rotation_;
  q.pivot = centre;
  q.clipMin = q.clipMax = Vec2(0, 0);
}

void QuadBuilder::Sliced(const UiRect& r, const std::shared_ptr<Texture>& texture, Vec2 uvMin,
                         Vec2 uvMax, Vec4 borderUv, Vec4 border, Color c, bool middle) {
  // Borders wider than the rectangle shrink together.
  const float fx = border.x + border.z > r.width ? r.width / (border.x + border.z) : 1.0f;
  const float fy = border.y + border.w > r.height ? r.height / (border.y + border.w) : 1.0f;
  const float xs[4] = {r.xMin(), r.xMin() + border.x * fx, r.xMax() - border.z * fx, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + border.y * fy, r.yMax() - border.w * fy, r.yMax()};
  const float us[4] = {uvMin.x, uvMin.x + borderUv.x, uvMax.x - borderUv.z, uvMax.x};
  const float vs[4] = {uvMin.y, uvMin.y + borderUv.y, uvMax.y - borderUv.w, uvMax.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j] && (middle || i != 1 || j != 1))
        Textured(UiRect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]), texture,
                 {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
}

void QuadBuilder::Rounded(const UiRect& r, float radius, Color c) {
  if (radius <= 0 || !resources_.rounded) {
    Solid(r, c);
    return;
  }
  const float b = resources_.roundedBorderUv;
  Sliced(r, resources_.rounded, {0, 0}, {1, 1}, Vec4(b), Vec4(radius), c);
}

void QuadBuilder::RoundedOutline(const UiRect& r, float width, Color c) {
  if (!resources_.ring || width <= 0) return;
  const float b = resources_.ringBorderUv;
  Sliced(r, resources_.ring, {0, 0}, {1, 1}, Vec4(b), Vec4(4 * width), c, false);
}

std::shared_ptr<Texture> MakeRoundedTexture(int radius, int outline) {
  const int n = 2 * radius + 2;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(n * n * 4), 255);
  const float r = static_cast<float>(radius);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Distance from the pixel's centre to the nearest corner's circle centre.
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float cx = std::clamp(px, r, static_cast<float>(n) - r);
      const float cy = std::clamp(py, r, static_cast<float>(n) - r);
      const float d = std::hypot(px - cx, py - cy);
      float coverage = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      if (outline > 0)
        coverage *= std::clamp(d - (r - static_cast<float>(outline)) + 0.5f, 0.0f, 1.0f);
      rgba[static_cast<size_t>((y * n + x) * 4 + 3)] =
          static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  return std::make_shared<Texture>(n, n, std::move(rgba));
}

}  // namespace engine
