#pragma once
// Where the bus is along a route's road path: the distance driven along it, the sideways
// offset from it, and the path's points, directions and bends ahead. Progress only moves
// forward through a window around the last position, so a road that passes near itself
// (a loop, the other carriageway) never makes the driver jump along the route.
//
// The pilot asks for points and bends ahead many times a frame, so the follower indexes its
// path once when it is made: the segment at every metre of the path, and the bend sampled
// at a fixed spacing along it. The path must not change while a follower uses it.
#include <vector>

#include "engine/core/math.h"
#include "game/guidance/route_path.h"

namespace game {

class PathFollower {
 public:
  explicit PathFollower(const RoutePath& path);

  // Finds the point of the path nearest to position (on the ground plane).
  void Track(const engine::Vec3& position);

  float s() const { return s_; }
  // Metres right of the path (negative: left).
  float lateral() const { return lateral_; }
  bool tracked() const { return tracked_; }

  engine::Vec3 PointAt(float s) const;
  // Unit direction of travel on the ground plane at s.
  engine::Vec3 DirectionAt(float s) const;
  // Bend at s in radians per metre, from the headings a few metres either side (read from
  // the follower's table between its samples).
  float CurvatureAt(float s) const;
  // Radians the path turns between s0 and s1 (s0 < s1): positive to the right.
  float TurnBetween(float s0, float s1) const;
  float length() const { return path_->length(); }
  const RoutePath& path() const { return *path_; }

 private:
  int SegmentAt(float s) const;
  int SegmentSearch(float s) const;
  float BendAt(float s) const;

  const RoutePath* path_;
  std::vector<int> segmentAtMetre_;  // SegmentAt(s[0] + i metres)
  std::vector<float> bend_;          // BendAt(s[0] + i * the bend spacing)
  int segment_ = 0;
  float s_ = 0;
  float lateral_ = 0;
  bool tracked_ = false;
};

// The ground-plane part of a vector.
inline engine::Vec3 Flat(const engine::Vec3& v) {
  return {v.x, 0, v.z};
}

}  // namespace game
