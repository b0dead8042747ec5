#pragma once
// The way to the next stop, from where the bus is on its route's road: how far it is along
// the road, and which way to head, as an angle from the bus's own heading.
#include "engine/core/math.h"
#include "game/guidance/route_path.h"
#include "game/guidance/route_tracker.h"

namespace game {

struct StopGuidance {
  // Metres along the road to the stop, plus the way back to the road when the bus is off it.
  float distance = 0;
  // Degrees from the bus's heading to the way to go, clockwise seen from above (right turns
  // positive), in -180..180.
  float heading = 0;
  // The bus has passed the stop without serving it: the way to go is back along the road.
  bool behind = false;
};

// Metres from the road before the distance to it counts: a bus in its lane, at the kerb or
// across a junction is on the road.
inline constexpr float kOnRoad = 6;

// tracker: fixed on the bus's position this frame. lookahead: metres along the road of the
// point the heading aims at, so that it turns with the road before the bus reaches a bend.
StopGuidance GuideToStop(const RouteTracker& tracker, const RoutePathStop& stop,
                         const engine::Vec3& position, const engine::Vec3& forward,
                         float lookahead);

// Degrees clockwise (seen from above) from the ground-plane direction `from` to `to`.
float HeadingBetween(const engine::Vec3& from, const engine::Vec3& to);

}  // namespace game
