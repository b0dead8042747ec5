#include "content/maps/plan_canvas.h"

#include <algorithm>
#include <cmath>

namespace content::maps {
namespace {

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a, ap = p - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(ap - ab * t);
}

}  // namespace

CoverageMask::CoverageMask(int width, int height)
    : width_(width),
      height_(height),
      cover_(static_cast<size_t>(width) * height, 0.0f),
      x0_(width),
      y0_(height) {}

void CoverageMask::Clear() {
  for (int y = y0_; y <= y1_; ++y) {
    const auto row = cover_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::fill(row + x0_, row + x1_ + 1, 0.0f);
  }
  x0_ = width_;
  y0_ = height_;
  x1_ = y1_ = -1;
}

template <class Distance>
void CoverageMask::Cover(float x0, float y0, float x1, float y1, Distance&& distance) {
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
  const int ix1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1 + 1)));
  const int iy1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1 + 1)));
  if (ix0 > ix1 || iy0 > iy1) return;
  x0_ = std::min(x0_, ix0);
  y0_ = std::min(y0_, iy0);
  x1_ = std::max(x1_, ix1);
  y1_ = std::max(y1_, iy1);
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      const float c = std::clamp(0.5f - distance(Vec2{x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
      float& cell = cover_[static_cast<size_t>(y) * width_ + x];
      cell = std::max(cell, c);
    }
}

void CoverageMask::Capsule(Vec2 a, Vec2 b, float half_width) {
  Cover(std::min(a.x, b.x) - half_width, std::min(a.y, b.y) - half_width,
        std::max(a.x, b.x) + half_width, std::max(a.y, b.y) + half_width,
        [&](Vec2 p) { return DistanceToSegment(p, a, b) - half_width; });
}

void CoverageMask::Polyline(const std::vector<Vec2>& points, float half_width) {
  if (points.size() == 1) Disc(points[0], half_width);
  for (size_t i = 0; i + 1 < points.size(); ++i) Capsule(points[i], points[i + 1], half_width);
}

void CoverageMask::Box(Vec2 centre, Vec2 u, float hu, float hv, float radius) {
  radius = std::min({radius, hu, hv});
  const Vec2 v{-u.y, u.x};
  const float reach = std::hypot(hu, hv);
  Cover(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach, [&](Vec2 p) {
    const Vec2 d = p - centre;
    const float dx = std::fabs(glm::dot(d, u)) - (hu - radius);
    const float dy = std::fabs(glm::dot(d, v)) - (hv - radius);
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) -
           radius;
  });
}

void CoverageMask::Disc(Vec2 centre, float radius) {
  Cover(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius,
        [&](Vec2 p) { return glm::length(p - centre) - radius; });
}

void CoverageMask::Polygon(const std::vector<Vec2>& points) {
  if (points.size() < 3) return;
  Vec2 lo = points[0], hi = points[0];
  for (const Vec2& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Cover(lo.x, lo.y, hi.x, hi.y, [&](Vec2 p) {
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vec2 a = points[j], b = points[i];
      d = std::min(d, DistanceToSegment(p, a, b));
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
        inside = !inside;
    }
    return inside ? -d : d;
  });
}

PlanCanvas::PlanCanvas(int width, int height, int supersample, const media::Rgba& background)
    : supersample_(supersample), surface_(width * supersample, height * supersample, background) {}

void PlanCanvas::Paint(const CoverageMask& mask, const media::Rgba& colour) {
  for (int y = mask.y0(); y <= mask.y1(); ++y)
    for (int x = mask.x0(); x <= mask.x1(); ++x)
      if (const float c = mask.at(x, y); c > 0) surface_.Blend(x, y, colour, c, false);
}

media::Image PlanCanvas::Downsample() const {
  const int s = supersample_;
  media::Image out(surface_.width() / s, surface_.height() / s);
  const float n = static_cast<float>(s * s);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      media::Rgba sum{0, 0, 0, 0};
      for (int dy = 0; dy < s; ++dy)
        for (int dx = 0; dx < s; ++dx) {
          const media::Rgba& p = surface_.at(x * s + dx, y * s + dy);
          sum.r += p.r * p.r;
          sum.g += p.g * p.g;
          sum.b += p.b * p.b;
          sum.a += p.a;
        }
      out.at(x, y) = {std::sqrt(sum.r / n), std::sqrt(sum.g / n), std::sqrt(sum.b / n), sum.a / n};
    }
  return out;
}

}  // namespace content::maps
