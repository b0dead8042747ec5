// Following the bus along a route's road and the way to its next stop: the distance is the
// road's, the arrow turns with the road, a road that passes near itself does not make the
// fix jump, a bus off the route is led back to the leg it is on, and one that overshot its
// stop is sent back.
#include <gtest/gtest.h>

#include <cmath>

#include "game/guidance/route_tracker.h"
#include "game/guidance/stop_guidance.h"
#include "tests/guidance/path_builder.h"

namespace kbtest {
namespace {

using engine::Vec3;
using game::GuideToStop;
using game::RouteTracker;

constexpr Vec3 kNorth{0, 0, 1};
constexpr float kLookahead = 35;

// 100 m north, then 100 m east (a right turn), the stop at the end.
game::RoutePath RightTurn() {
  return CornerPath({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}}, {200});
}

TEST(StopGuidanceTest, DistanceIsAlongTheRoadAndFallsAsTheBusDrives) {
  const game::RoutePath path = RightTurn();
  RouteTracker tracker(path);
  float last = 1e9f;
  for (const Vec3 at :
       {Vec3{0, 0, 0}, Vec3{0.5f, 0, 40}, Vec3{0, 0, 90}, Vec3{30, 0, 101}, Vec3{90, 0, 99}}) {
    tracker.Track(at, 0, 200);
    const auto g = GuideToStop(tracker, path.stops[0], at, kNorth, kLookahead);
    EXPECT_LT(g.distance, last) << at.x << ", " << at.z;
    last = g.distance;
  }
  tracker.Reset();
  tracker.Track({0, 0, 0}, 0, 200);
  // The road's 200 m, not the 141 m of the straight line to the stop.
  EXPECT_NEAR(GuideToStop(tracker, path.stops[0], {0, 0, 0}, kNorth, kLookahead).distance, 200,
              0.5f);
  tracker.Track({30, 0, 101}, 0, 200);
  EXPECT_NEAR(GuideToStop(tracker, path.stops[0], {30, 0, 101}, kNorth, kLookahead).distance, 70,
              0.5f);
}

TEST(StopGuidanceTest, ArrowFollowsTheRoadAtABend) {
  const struct {
    const char* what;
    game::RoutePath path;
    float z;       // where the bus is, heading north
    float lo, hi;  // the arrow's degrees, clockwise from the heading
  } cases[] = {
      {"straight on, far from the bend", RightTurn(), 20, -2, 2},
      {"right bend ahead", RightTurn(), 85, 35, 75},
      {"left bend ahead", CornerPath({{0, 0, 0}, {0, 0, 100}, {-100, 0, 100}}, {200}), 85, -75,
       -35},
      {"U-turn close ahead", CornerPath({{0, 0, 0}, {0, 0, 100}, {12, 0, 100}, {12, 0, 0}}, {212}),
       95, 60, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RouteTracker tracker(c.path);
    const Vec3 at{0, 0, c.z};
    tracker.Track(at, 0, c.path.length());
    const auto g = GuideToStop(tracker, c.path.stops[0], at, kNorth, kLookahead);
    EXPECT_GE(g.heading, c.lo);
    EXPECT_LE(g.heading, c.hi);
    EXPECT_FALSE(g.behind);
  }
  // The arrow is relative to the bus: a bus facing east on the straight is told to turn left.
  const game::RoutePath path = RightTurn();
  RouteTracker tracker(path);
  tracker.Track({0, 0, 20}, 0, 200);
  EXPECT_NEAR(GuideToStop(tracker, path.stops[0], {0, 0, 20}, {1, 0, 0}, kLookahead).heading, -90,
              2);
}

// Out 100 m and back along a street 8 m to the east: a bus that drifts toward the far side
// stays on its own leg of the loop, where a nearest-point search would put it on the way back.
TEST(StopGuidanceTest, AParallelStreetDoesNotMakeTheFixJump) {
  const game::RoutePath path = CornerPath({{0, 0, 0}, {0, 0, 100}, {8, 0, 100}, {8, 0, 0}}, {208});
  RouteTracker tracker(path);
  for (float z = 0; z <= 50; z += 2) tracker.Track({0, 0, z}, 0, 208);
  tracker.Track({5, 0, 52}, 0, 208);  // 5 m from its road, 3 m from the way back
  EXPECT_NEAR(tracker.s(), 52, 1);
  const auto g = GuideToStop(tracker, path.stops[0], {5, 0, 52}, kNorth, kLookahead);
  EXPECT_NEAR(g.distance, 156, 1);
  EXPECT_LT(std::abs(g.heading), 20) << "still on the way out: straight on";

  RouteTracker fresh(path);
  fresh.Track({5, 0, 52}, 0, 208);
  EXPECT_NEAR(fresh.s(), 156, 1) << "without a last fix the nearest point is the way back";
}

TEST(StopGuidanceTest, OffTheRouteItLeadsBackToTheLegItIsOn) {
  // Stop 0 at the corner, stop 1 at the end of the eastward street.
  const game::RoutePath path = CornerPath({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}}, {100, 200});
  RouteTracker tracker(path);
  for (float z = 0; z <= 50; z += 2) tracker.Track({0, 0, z}, 0, 100);
  // A wrong turn: 60 m west of the road.
  const Vec3 lost{-60, 0, 50};
  tracker.Track(lost, 0, 100);
  EXPECT_NEAR(tracker.s(), 50, 1);
  auto g = GuideToStop(tracker, path.stops[0], lost, kNorth, kLookahead);
  EXPECT_NEAR(g.distance, 50 + 60 - game::kOnRoad, 1) << "the road's way plus the way back to it";
  EXPECT_GT(g.heading, 30) << "back east to the road";

  // Beside the street of the next leg, with stop 0 not yet served: led back to stop 0's leg.
  const Vec3 ahead{90, 0, 130};
  tracker.Track(ahead, 0, 100);
  EXPECT_NEAR(tracker.s(), 100, 0.5f);
  g = GuideToStop(tracker, path.stops[0], ahead, kNorth, kLookahead);
  EXPECT_NEAR(g.distance, std::hypot(90.0f, 30.0f) - game::kOnRoad, 1);
}

TEST(StopGuidanceTest, PastTheStopTheArrowPointsBack) {
  const game::RoutePath path = CornerPath({{0, 0, 0}, {0, 0, 200}}, {100, 200});
  RouteTracker tracker(path);
  for (float z = 0; z <= 130; z += 2) tracker.Track({0, 0, z}, 0, 100);
  const auto g = GuideToStop(tracker, path.stops[0], {0, 0, 130}, kNorth, kLookahead);
  EXPECT_TRUE(g.behind);
  EXPECT_NEAR(g.distance, 30, 1);
  EXPECT_GT(std::abs(g.heading), 170);
  // A bus that stopped a little beyond the stop's mark is still at it.
  tracker.Track({0, 0, 104}, 0, 100);
  EXPECT_FALSE(GuideToStop(tracker, path.stops[0], {0, 0, 104}, kNorth, kLookahead).behind);
}

}  // namespace
}  // namespace kbtest
