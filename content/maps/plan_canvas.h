#pragma once
// A supersampled drawing surface for flat plan pictures. Shapes are first gathered in a
// coverage mask, which keeps the union of everything drawn into it (so the joints of a
// polyline and overlapping pieces of one layer never blend twice), and each mask is then
// painted in one colour. The surface is box-filtered down to the picture size at the end.
#include <vector>

#include "content/media/image.h"
#include "engine/core/math.h"

namespace content::maps {

using engine::Vec2;

// Coverage 0..1 per surface pixel; shapes have an edge one pixel wide for anti-aliasing.
// The mask keeps the rectangle it has touched, so clearing and painting a small shape cost
// only its own area.
class CoverageMask {
 public:
  CoverageMask(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  float at(int x, int y) const { return cover_[static_cast<size_t>(y) * width_ + x]; }
  // The touched pixels lie in [x0, x1] × [y0, y1]; empty when x0 > x1.
  int x0() const { return x0_; }
  int y0() const { return y0_; }
  int x1() const { return x1_; }
  int y1() const { return y1_; }
  void Clear();

  // A segment with round ends, `half_width` pixels either side of its axis.
  void Capsule(Vec2 a, Vec2 b, float half_width);
  void Polyline(const std::vector<Vec2>& points, float half_width);
  // A box centred on `centre` with half sizes hu along the unit axis `u` and hv across it,
  // its corners rounded by `radius`.
  void Box(Vec2 centre, Vec2 u, float hu, float hv, float radius);
  void Disc(Vec2 centre, float radius);
  // A simple polygon (either winding).
  void Polygon(const std::vector<Vec2>& points);

 private:
  // Covers the pixels of the box [x0, x1] × [y0, y1] by the signed distance (negative inside)
  // that `distance` gives at each pixel centre.
  template <class Distance>
  void Cover(float x0, float y0, float x1, float y1, Distance&& distance);

  int width_, height_;
  std::vector<float> cover_;
  int x0_, y0_, x1_ = -1, y1_ = -1;
};

class PlanCanvas {
 public:
  // A picture of width × height pixels drawn on a surface `supersample` times finer.
  PlanCanvas(int width, int height, int supersample, const media::Rgba& background);

  int supersample() const { return supersample_; }
  media::Image& surface() { return surface_; }
  CoverageMask NewMask() const { return {surface_.width(), surface_.height()}; }

  // Blends `colour` over the surface wherever the mask covers it.
  void Paint(const CoverageMask& mask, const media::Rgba& colour);
  // The picture: each block of surface pixels averaged in a gamma-2 approximation of linear
  // light, so thin light lines keep their brightness.
  media::Image Downsample() const;

 private:
  int supersample_;
  media::Image surface_;
};

}  // namespace content::maps
