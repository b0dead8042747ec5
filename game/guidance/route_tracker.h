#pragma once
// Where the bus is along a route's road path: the distance along the path of the nearest
// point, and how far the bus is from it.
//
// After the first fix it searches only a short stretch around the last one, so a road that
// passes close to itself (a loop, the other side of a square, a parallel street) never makes
// it jump along the route. When the bus is further than that stretch allows (a wrong turn, a
// drive around the block), it looks over the leg it is on for the nearest point to rejoin.
#include "engine/core/math.h"
#include "game/guidance/route_path.h"

namespace game {

class RouteTracker {
 public:
  // Metres of path searched behind and ahead of the last fix.
  static constexpr float kSearchBack = 30;
  static constexpr float kSearchAhead = 60;
  // Further than this from the path near the last fix, the bus counts as off the route.
  static constexpr float kLostDistance = 20;

  // The path must outlive the tracker and not change while it is used.
  explicit RouteTracker(const RoutePath& path) : path_(&path) {}

  // Follows the bus to position. legFrom and legTo bound, in metres along the path, where it
  // rejoins the route when it is off it (and where the first fix is looked for): the leg to
  // the next stop, so that a bus lost beside a later part of the route is still led to it.
  void Track(const engine::Vec3& position, float legFrom, float legTo);
  // Forgets the last fix: the next Track searches the whole leg.
  void Reset() { tracked_ = false; }

  bool tracked() const { return tracked_; }
  float s() const { return s_; }
  // Metres from the bus to the path, on the ground plane.
  float offset() const { return offset_; }

  engine::Vec3 PointAt(float s) const;
  // Unit direction of travel on the ground plane at s.
  engine::Vec3 DirectionAt(float s) const;
  // The segment (from point i to i + 1) that holds s.
  int SegmentAt(float s) const;
  const RoutePath& path() const { return *path_; }

 private:
  struct Fix {
    int segment = 0;
    float s = 0;
    float distance = 0;
  };
  // The nearest point on segments first..last; distance stays at its start value when none
  // of them is nearer.
  Fix Nearest(const engine::Vec3& position, int first, int last, Fix best) const;

  const RoutePath* path_;
  int segment_ = 0;
  float s_ = 0;
  float offset_ = 0;
  bool tracked_ = false;
};

}  // namespace game
