#pragma once
// What the demo driver looks for along the road ahead: where the path runs into a box-shaped
// zone (a traffic-light head's stop-line trigger, a level crossing's stop collider), and the
// nearest moving thing in the lane (a car, the train) found by sphere casts that follow the
// path's bends, by casts along the bus's own heading from its nose, and by where moving cars
// beside the lane are about to go.
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "game/demo/path_follower.h"

#include "engine/physics/physics_types.h"

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine

namespace game {

// The first distance along the path at or after `from` at which the path's ground line
// enters the box (in plan; the box's height is given a few metres of slack for hills), or
// nothing when it never does.
std::optional<float> PathEntersBox(const PathFollower& path, const engine::BoxCollider& box,
                                   float from = 0);

// The plan of a bus's body about its reference point: metres ahead of it, behind it, and
// half the width.
struct BodyExtent {
  float front = 6, rear = 6, halfWidth = 1.3f;
};

// A stretch of the path over which a body following it touches a box: from the first s of the
// reference point at which any part of the body is inside the box to the first s at which
// none is.
struct BoxSpan {
  float enter = 0, leave = 0;
};

// Every stretch of the path over which `body`, facing along the path with its reference point
// on it, touches the box (in plan, as PathEntersBox), in order. A route that runs through a
// junction twice meets its zones twice; a body turning through a junction may sweep a zone
// the path itself never enters.
std::vector<BoxSpan> BodySpansInBox(const PathFollower& path, const engine::BoxCollider& box,
                                    const BodyExtent& body);

// What a sweep of the lane met: where along the path (s), and whether it is a car of the
// city's traffic (tagged "Traffic"), which moves on by itself in its own time.
struct RoadObstacle {
  float s = 0;
  bool traffic = false;
};

// The nearest solid collider with a rigid body on `layers`, other than the bus's own
// (anything under `busRoot`), met by a sphere of `radius` swept along the path from s `from`
// to s `to` at `height` above it; nothing when the lane is clear. `layers` should leave out
// the ground and the still scenery, or a kerb or a wall met first hides a car behind it.
std::optional<RoadObstacle> FirstObstacle(const PathFollower& path, engine::Transform& busRoot,
                                          engine::LayerMask layers, float from, float to,
                                          float radius = 1.0f, float height = 1.3f);

// What stands right in front of the bus's nose, whichever way the path goes: the nearest
// solid collider with a rigid body on `layers` (not the bus's own) met by three spheres swept
// `length` metres along the bus's heading from just inside its front, across its width.
// The bus's front swings out of its lane in a turn; this is where it is going next. The
// obstacle's s is its distance ahead of the front.
std::optional<RoadObstacle> NoseObstacle(engine::Transform& bus, float frontReach, float halfWidth,
                                         float length, engine::LayerMask layers);

// The nearest place along the path between s `from` and `to` that a moving body on `layers`
// (not the bus's own) reaches within `horizon` seconds if it goes on as it moves now, looked
// at every half second: a car crossing the lane or cutting into it ahead of the bus. A body
// counts when its centre comes closer to the path than `reach`; one that stands is left to
// the lane sweep. Bodies within `around` metres of `centre` are looked at.
std::optional<RoadObstacle> CrossingAhead(const PathFollower& path, engine::Transform& busRoot,
                                          engine::LayerMask layers, float from, float to,
                                          float reach, const engine::Vec3& centre, float around,
                                          float horizon = 1.5f);

}  // namespace game
