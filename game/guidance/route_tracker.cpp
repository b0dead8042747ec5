#include "game/guidance/route_tracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

engine::Vec3 Flat(const engine::Vec3& v) {
  return {v.x, 0, v.z};
}

}  // namespace

int RouteTracker::SegmentAt(float s) const {
  const auto& d = path_->s;
  if (d.size() < 2) return 0;
  const auto it = std::upper_bound(d.begin(), d.end(), s);
  const int i = static_cast<int>(it - d.begin()) - 1;
  return std::clamp(i, 0, static_cast<int>(d.size()) - 2);
}

RouteTracker::Fix RouteTracker::Nearest(const engine::Vec3& position, int first, int last,
                                        Fix best) const {
  const auto& pts = path_->points;
  const auto& d = path_->s;
  const engine::Vec3 p = Flat(position);
  for (int i = first; i <= last; ++i) {
    const engine::Vec3 a = Flat(pts[i]);
    const engine::Vec3 ab = Flat(pts[i + 1]) - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float dist = glm::length(p - (a + ab * t));
    if (dist < best.distance) best = {i, d[i] + (d[i + 1] - d[i]) * t, dist};
  }
  return best;
}

void RouteTracker::Track(const engine::Vec3& position, float legFrom, float legTo) {
  if (path_->points.size() < 2) return;
  const Fix none{0, 0, std::numeric_limits<float>::max()};
  Fix best = none;
  if (tracked_) {
    // The stretch around the last fix, walked out from its segment.
    const auto& d = path_->s;
    const int last = static_cast<int>(d.size()) - 2;
    int from = segment_, to = segment_;
    while (from > 0 && d[from] > s_ - kSearchBack) --from;
    while (to < last && d[to + 1] < s_ + kSearchAhead) ++to;
    best = Nearest(position, from, to, none);
  }
  if (!tracked_ || best.distance > kLostDistance) {
    // Off the route, or the first fix: the nearest point of the leg, from the segment that
    // holds its start to the one that ends at its end.
    const auto& d = path_->s;
    const float lo = std::min(legFrom, legTo), hi = std::max(legFrom, legTo);
    const int from = SegmentAt(lo);
    const int end = static_cast<int>(std::lower_bound(d.begin(), d.end(), hi) - d.begin()) - 1;
    const int to = std::clamp(end, from, static_cast<int>(d.size()) - 2);
    best = Nearest(position, from, to, none);
  }
  segment_ = best.segment;
  s_ = best.s;
  offset_ = best.distance;
  tracked_ = true;
}

engine::Vec3 RouteTracker::PointAt(float s) const {
  const auto& pts = path_->points;
  if (pts.empty()) return {0, 0, 0};
  if (pts.size() == 1) return pts[0];
  const auto& d = path_->s;
  const int i = SegmentAt(s);
  const float len = d[i + 1] - d[i];
  const float t = len > 1e-6f ? std::clamp((s - d[i]) / len, 0.0f, 1.0f) : 0.0f;
  return pts[i] + (pts[i + 1] - pts[i]) * t;
}

engine::Vec3 RouteTracker::DirectionAt(float s) const {
  // Points a metre either side smooth over very short segments.
  engine::Vec3 dir = Flat(PointAt(s + 1) - PointAt(s - 1));
  if (glm::dot(dir, dir) < 1e-8f && path_->points.size() >= 2) {
    const int i = SegmentAt(s);
    dir = Flat(path_->points[i + 1] - path_->points[i]);
  }
  const float len = glm::length(dir);
  return len > 1e-6f ? dir / len : engine::Vec3(0, 0, 1);
}

}  // namespace game
