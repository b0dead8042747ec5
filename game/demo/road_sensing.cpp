/*
 * Reports what a bus following a path will meet, and at what distance. The two box functions
 * sample the path every half metre against a single collider, so the distances they find are
 * accurate to about that step. The three obstacle functions query the physics world instead, pass
 * over colliders without a rigid body or under the bus's own root, and return the nearest
 * remaining candidate. Their s is measured along the path, except in the nose cast, where it is
 * metres ahead of the front. No state is kept between calls.
 */
#include "game/demo/road_sensing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace game {
namespace {

constexpr float kSampleStep = 0.5f;
constexpr float kHeightSlack = 3.0f;
constexpr float kSweepPiece = 4.0f;

// The point is taken into the box's own axes, so a turned box needs no special case. Only the
// height is widened: a box 2 m high accepts points up to 1 + 3 = 4 m above or below its centre.
bool Inside(const engine::BoxCollider& box, const engine::Vec3& world) {
  const engine::Vec3 local = box.transform().InverseTransformPoint(world) - box.center();
  const engine::Vec3 half = box.size() * 0.5f;
  return std::fabs(local.x) <= half.x && std::fabs(local.z) <= half.z &&
         std::fabs(local.y) <= half.y + kHeightSlack;
}

}  // namespace

std::optional<float> PathEntersBox(const PathFollower& path, const engine::BoxCollider& box,
                                   float from) {
  // Only the stretch near the box needs sampling: a cheap distance test skips the rest.
  const engine::Aabb b = box.bounds();
  const engine::Vec3 centre = b.center();
  // Half the diagonal of the bounds covers the box whichever way it is turned; the slack and the
  // extra metre keep the skip from dropping a stretch that Inside would accept.
  const float reach = glm::length(b.extents()) + kHeightSlack + 1.0f;
  const auto& pts = path.path().points;
  const auto& s = path.path().s;
  bool wasInside = false;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    if (s[i + 1] < from) continue;
    const engine::Vec3 a = Flat(pts[i]) - Flat(centre), d = Flat(pts[i + 1] - pts[i]);
    const float len = glm::length(d);
    // The place on the segment closest to the box centre, as a fraction of its length. A segment
    // from 10 m before the centre to 10 m past it gives 200 / 400 = 0.5; one without length uses
    // its start.
    const float t = len > 1e-6f ? std::clamp(-glm::dot(a, d) / (len * len), 0.0f, 1.0f) : 0;
    if (glm::length(a + d * t) > reach) {
      wasInside = false;
      continue;
    }
    // Sampling restarts at each segment's start, so the gap across a joint is never longer than
    // the step.
    for (float x = std::max(s[i], from); x <= s[i + 1]; x += kSampleStep) {
      const bool in = Inside(box, path.PointAt(x));
      if (in && !wasInside && x > from) return x;
      // A path already inside the box at `from` answers `from` itself.
      if (in && x <= from) return from;
      wasInside = in;
    }
  }
  return std::nullopt;
}

std::vector<BoxSpan> BodySpansInBox(const PathFollower& path, const engine::BoxCollider& box,
                                    const BodyExtent& body) {
  std::vector<BoxSpan> spans;
  const engine::Aabb b = box.bounds();
  // No part of the body is further from the reference point than its longer overhang plus half its
  // width, so beyond this reach the costly grid test can be skipped.
  const engine::Vec3 centre = Flat(b.center());
  const float reach =
      glm::length(Flat(b.extents())) + std::max(body.front, body.rear) + body.halfWidth + 1.0f;
  // Points of the body's outline and inside it, no further apart than a zone is deep.
  constexpr float kAlong = 1.0f, kAcross = 0.65f;
  // The default body, 12 m by 2.6 m, gives 12 steps along and 4 across, which is 13 by 5 points.
  // At least one step each way keeps the divisions below valid.
  const int nAlong = std::max(1, static_cast<int>(std::ceil((body.front + body.rear) / kAlong)));
  const int nAcross = std::max(1, static_cast<int>(std::ceil(2 * body.halfWidth / kAcross)));
  const auto touches = [&](float s) {
    const engine::Vec3 p = path.PointAt(s);
    if (glm::length(Flat(p) - centre) > reach) return false;
    const engine::Vec3 fwd = path.DirectionAt(s);
    const engine::Vec3 right{fwd.z, 0, -fwd.x};
    for (int i = 0; i <= nAlong; ++i) {
      const float along = -body.rear + (body.front + body.rear) * static_cast<float>(i) / nAlong;
      for (int j = 0; j <= nAcross; ++j) {
        const float across = -body.halfWidth + 2 * body.halfWidth * static_cast<float>(j) / nAcross;
        if (Inside(box, p + fwd * along + right * across)) return true;
      }
    }
    return false;
  };
  bool in = false;
  for (float s = 0; s <= path.length(); s += kSampleStep) {
    const bool now = touches(s);
    // A span opens at the first touching sample and closes at the first clear one: touching from
    // 10 to 12.5 gives enter 10 and leave 13.
    if (now && !in) spans.push_back({s, s});
    if (!now && in) spans.back().leave = s;
    in = now;
  }
  // A path that ends with the body still in the box closes its last span at the path's end.
  if (in) spans.back().leave = path.length();
  return spans;
}

std::optional<RoadObstacle> FirstObstacle(const PathFollower& path, engine::Transform& busRoot,
                                          engine::LayerMask layers, float from, float to,
                                          float radius, float height) {
  const engine::Vec3 up{0, height, 0};
  // The lane is swept in straight chords of at most 4 m so that the sweep follows bends; 0 to 10
  // becomes 0-4, 4-8 and 8-10. Going in order of s lets the first accepted hit end the search.
  for (float a = from; a < to; a += kSweepPiece) {
    const float b = std::min(to, a + kSweepPiece);
    const engine::Vec3 p = path.PointAt(a) + up;
    const engine::Vec3 q = path.PointAt(b) + up;
    const float len = glm::length(q - p);
    // Past the path's ends PointAt stays at the end point, so a piece may have no length and no
    // direction to divide out.
    if (len < 1e-3f) continue;
    const auto hit = engine::Physics::SphereCast(p, radius, (q - p) / len, len, layers,
                                                 engine::QueryTriggers::Ignore);
    // Static things (a kerb, a wall at a corner) are the road's, not traffic.
    if (!hit || !hit->collider || !hit->rigidbody) continue;
    if (&hit->collider->transform().root() == &busRoot) continue;
    return RoadObstacle{a + hit->distance, hit->collider->CompareTag("Traffic")};
  }
  return std::nullopt;
}

std::optional<RoadObstacle> NoseObstacle(engine::Transform& bus, float frontReach, float halfWidth,
                                         float length, engine::LayerMask layers) {
  constexpr float kRadius = 0.7f, kInside = 1.0f, kHeight = 1.3f;
  const engine::Vec3 forward = bus.forward();
  const engine::Vec3 right = bus.right();
  // Starting a metre inside the front lets the cast cover what is close against it. That metre is
  // added to the sweep and taken off the result, so a hit at 3 m is 2 m ahead and one at 0.6 m
  // counts as 0.
  const engine::Vec3 nose = bus.position() + forward * (frontReach - kInside) + bus.up() * kHeight;
  const engine::Transform& root = bus.root();
  // For a half width of 1.3 the outer spheres sit 0.8 m off centre and reach 1.5 m, 0.2 m beyond
  // the side. A very narrow body puts all three on the centre line.
  const float side = std::max(0.0f, halfWidth - kRadius + 0.2f);
  std::optional<RoadObstacle> nearest;
  for (const float x : {-side, 0.0f, side}) {
    const auto hit =
        engine::Physics::SphereCast(nose + right * x, kRadius, forward, length + kInside, layers,
                                    engine::QueryTriggers::Ignore);
    if (!hit || !hit->collider || !hit->rigidbody) continue;
    if (&hit->collider->transform().root() == &root) continue;
    const float ahead = std::max(0.0f, hit->distance - kInside);
    if (!nearest || ahead < nearest->s)
      nearest = RoadObstacle{ahead, hit->collider->CompareTag("Traffic")};
  }
  return nearest;
}

std::optional<RoadObstacle> CrossingAhead(const PathFollower& path, engine::Transform& busRoot,
                                          engine::LayerMask layers, float from, float to,
                                          float reach, const engine::Vec3& centre, float around,
                                          float horizon) {
  constexpr float kMoving = 0.5f;  // m/s
  constexpr float kLook = 0.5f;    // seconds between looks ahead
  constexpr float kAlong = 1.0f;   // metres between the path points looked at
  std::optional<RoadObstacle> nearest;
  const std::vector<engine::Collider*> near =
      engine::Physics::OverlapSphere(centre, around, layers, engine::QueryTriggers::Ignore);
  for (const engine::Collider* c : near) {
    const engine::RigidBody* body = c ? c->attachedRigidbody() : nullptr;
    if (!body || &c->transform().root() == &busRoot) continue;
    const engine::Vec3 v = Flat(body->velocity());
    if (glm::length(v) < kMoving) continue;
    const engine::Vec3 p = Flat(body->worldCenterOfMass());
    // Each body is moved on in a straight line at its present velocity. With a reach of 2.5, a car
    // 6 m beside the lane closing at 4 m/s is 4 m off after 0.5 s and 2 m off after 1 s, so it
    // counts at the second look. The small margin keeps rounding from losing the last look.
    for (float t = kLook; t <= horizon + 1e-4f; t += kLook) {
      const engine::Vec3 q = p + v * t;
      float bestS = 0, best = reach;
      for (float x = from; x <= to; x += kAlong) {
        const float d = glm::length(Flat(path.PointAt(x)) - q);
        if (d < best) {
          best = d;
          bestS = x;
        }
      }
      if (best < reach) {
        // Bodies are ranked by place along the path, not by time of arrival, and a body's first
        // look within reach settles its place.
        if (!nearest || bestS < nearest->s) nearest = RoadObstacle{bestS, c->CompareTag("Traffic")};
        break;
      }
    }
  }
  return nearest;
}

}  // namespace game
