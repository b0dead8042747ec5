#include "game/guidance/route_minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/quad_builder.h"
#include "game/guidance/arrow_shape.h"

namespace game {
namespace {

// The part of segment a-b inside the circle of radius r about the origin; false when none.
bool ClipToCircle(engine::Vec2& a, engine::Vec2& b, float r) {
  const engine::Vec2 d = b - a;
  const float qa = glm::dot(d, d);
  const float qb = 2 * glm::dot(a, d);
  const float qc = glm::dot(a, a) - r * r;
  if (qa < 1e-9f) return qc <= 0;
  const float disc = qb * qb - 4 * qa * qc;
  if (disc <= 0) return false;
  const float root = std::sqrt(disc);
  const float t0 = std::max(0.0f, (-qb - root) / (2 * qa));
  const float t1 = std::min(1.0f, (-qb + root) / (2 * qa));
  if (t0 >= t1) return false;
  const engine::Vec2 start = a;
  a = start + d * t0;
  b = start + d * t1;
  return true;
}

}  // namespace

void RouteMinimap::SetView(const std::shared_ptr<const RoutePath>& path, float busS,
                           const engine::Vec3& busPosition, const engine::Vec3& busForward,
                           int stop) {
  if (path_ != path) path_ = path;
  busS_ = busS;
  busPosition_ = busPosition;
  const engine::Vec3 flat{busForward.x, 0, busForward.z};
  const float len = glm::length(flat);
  if (len > 1e-4f) busForward_ = flat / len;
  stop_ = stop;
}

float RouteMinimap::radius() const {
  const engine::UiRect r = localRect();
  return 0.5f * std::min(r.width, r.height);
}

engine::Vec2 RouteMinimap::MapPoint(const engine::Vec3& world) const {
  const float scale = range > 0 ? radius() / range : 0;
  const float dx = world.x - busPosition_.x, dz = world.z - busPosition_.z;
  // The bus's right is (forward.z, -forward.x); up the map is the bus's forward.
  const float right = dx * busForward_.z - dz * busForward_.x;
  const float ahead = dx * busForward_.x + dz * busForward_.z;
  return localRect().center() + engine::Vec2(right, -ahead) * scale;
}

void RouteMinimap::DrawSegment(engine::QuadBuilder& out, engine::Vec2 a, engine::Vec2 b,
                               float width, const engine::Color& c) const {
  const engine::Vec2 centre = localRect().center();
  a -= centre;
  b -= centre;
  if (!ClipToCircle(a, b, radius() - 0.5f * width)) return;
  const engine::Vec2 d = b - a;
  const float len = glm::length(d);
  const float angle = glm::degrees(std::atan2(d.y, d.x));
  // Square ends half the width long close the joints where the route bends.
  out.Begin(toCanvas() * engine::Affine2::Translate(centre + 0.5f * (a + b)) *
                engine::Affine2::Rotate(angle),
            finalAlpha());
  out.Solid(engine::UiRect(-0.5f * (len + width), -0.5f * width, len + width, width), c);
}

void RouteMinimap::DrawRoute(engine::QuadBuilder& out, float from, float to, float width,
                             const engine::Color& c) const {
  const auto& pts = path_->points;
  const auto& s = path_->s;
  if (pts.size() < 2 || !(to > from)) return;
  // The points inside the stretch, with its two ends cut from the segments they lie on.
  const auto first = std::upper_bound(s.begin(), s.end(), from) - s.begin();
  const auto last = std::lower_bound(s.begin(), s.end(), to) - s.begin();
  const auto at = [&](float x) {
    const auto i = std::clamp<std::ptrdiff_t>(std::upper_bound(s.begin(), s.end(), x) - s.begin(),
                                              1, static_cast<std::ptrdiff_t>(s.size()) - 1);
    const float len = s[i] - s[i - 1];
    const float t = len > 1e-6f ? std::clamp((x - s[i - 1]) / len, 0.0f, 1.0f) : 0.0f;
    return pts[i - 1] + (pts[i] - pts[i - 1]) * t;
  };
  engine::Vec2 prev = MapPoint(at(from));
  for (auto i = first; i < last && i < static_cast<std::ptrdiff_t>(pts.size()); ++i) {
    const engine::Vec2 next = MapPoint(pts[i]);
    DrawSegment(out, prev, next, width, c);
    prev = next;
  }
  DrawSegment(out, prev, MapPoint(at(to)), width, c);
}

void RouteMinimap::Draw(engine::QuadBuilder& out) const {
  const engine::UiRect rect = localRect();
  const float r = radius();
  const engine::Vec2 centre = rect.center();
  out.Rounded(engine::UiRect(centre.x - r, centre.y - r, 2 * r, 2 * r), r, discColor);
  if (path_ && !path_->points.empty() && range > 0) {
    const bool hasStop = stop_ >= 0 && stop_ < static_cast<int>(path_->stops.size());
    const float stopS = hasStop ? path_->stops[stop_].path_s : path_->length();
    // Behind the bus a short tail, so that the line runs from under it.
    constexpr float kTail = 15;
    DrawRoute(out, stopS, stopS + beyond, 0.6f * routeWidth, beyondColor);
    DrawRoute(out, std::min(busS_, stopS) - kTail, std::max(busS_, stopS), routeWidth, color);
    if (hasStop) {
      // The stop, held just inside the rim while it is further than the map reaches.
      engine::Vec2 p = MapPoint(path_->stops[stop_].lane_pos) - centre;
      const float inside = r - 11;
      const float d = glm::length(p);
      if (d > inside) p *= inside / d;
      out.Begin(toCanvas() * engine::Affine2::Translate(centre + p), finalAlpha());
      out.Rounded(engine::UiRect(-10, -10, 20, 20), 10, stopColor);
      out.Rounded(engine::UiRect(-5.5f, -5.5f, 11, 11), 5.5f, color);
    }
  }
  // The bus, heading up.
  DrawArrow(out, toCanvas() * engine::Affine2::Translate(centre), finalAlpha(), 22, busColor,
            false);
}

KB_COMPONENT(RouteMinimap)

}  // namespace game
