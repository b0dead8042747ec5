#include "game/guidance/stop_guidance.h"

#include <algorithm>
#include <cmath>

namespace game {

float HeadingBetween(const engine::Vec3& from, const engine::Vec3& to) {
  // y up, z forward, x right: the right of (x, z) is (z, -x).
  const float ahead = from.x * to.x + from.z * to.z;
  const float right = from.z * to.x - from.x * to.z;
  if (std::fabs(ahead) < 1e-9f && std::fabs(right) < 1e-9f) return 0;
  return glm::degrees(std::atan2(right, ahead));
}

StopGuidance GuideToStop(const RouteTracker& tracker, const RoutePathStop& stop,
                         const engine::Vec3& position, const engine::Vec3& forward,
                         float lookahead) {
  // Within a few metres past the stop the bus is still at it (its zone is longer than a
  // point); further on it has overshot and is sent back.
  constexpr float kPastTheStop = 8;
  StopGuidance g;
  const float s = tracker.s();
  const float along = stop.path_s - s;
  g.behind = along < -kPastTheStop;
  g.distance = std::fabs(along) + std::max(0.0f, tracker.offset() - kOnRoad);
  // The point the arrow aims at: a little way on along the road, never past the stop.
  const float aim =
      g.behind ? std::max(stop.path_s, s - lookahead) : std::min(stop.path_s, s + lookahead);
  const engine::Vec3 target = tracker.PointAt(aim);
  engine::Vec3 way{target.x - position.x, 0, target.z - position.z};
  constexpr float kTooClose = 3;  // nearer than this the aim point gives no steady direction
  if (glm::dot(way, way) < kTooClose * kTooClose) {
    way = tracker.DirectionAt(stop.path_s);
    if (g.behind) way = -way;
  }
  g.heading = HeadingBetween(forward, way);
  return g;
}

}  // namespace game
