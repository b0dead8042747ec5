// Where the follower says the path is: points between the path's own points on segments of
// every length (zero, under a metre, many metres), the ends held beyond the path, and the
// bend it reads from its table as the geometry has it.
#include <gtest/gtest.h>

#include <cmath>

#include "demo_fixture.h"
#include "game/demo/path_follower.h"

namespace kbtest {
namespace {

// Points along the path of a polyline by walking it from the start.
engine::Vec3 Walk(const game::RoutePath& path, float s) {
  if (s <= path.s.front()) return path.points.front();
  for (size_t i = 0; i + 1 < path.points.size(); ++i) {
    const float len = path.s[i + 1] - path.s[i];
    if (s <= path.s[i + 1] && len > 0)
      return path.points[i] + (path.points[i + 1] - path.points[i]) * ((s - path.s[i]) / len);
  }
  return path.points.back();
}

TEST(PathFollowerTest, PointsAlongSegmentsOfEveryLengthAndHeldAtTheEnds) {
  game::RoutePath path;
  // Distances that start past zero, as a file may give them, round a zig-zag with a repeated
  // point, a long leg and many short ones.
  const engine::Vec3 pts[] = {{0, 0, 0},       {0, 0, 7.5f}, {0, 0, 7.5f}, {0.3f, 0, 7.9f},
                              {0.6f, 0, 8.1f}, {3, 0, 8.2f}, {3, 1, 30},   {2.5f, 1, 30.2f}};
  float total = 100;
  for (size_t i = 0; i < std::size(pts); ++i) {
    if (i > 0) total += glm::length(pts[i] - pts[i - 1]);
    path.points.push_back(pts[i]);
    path.s.push_back(total);
  }
  const game::PathFollower f(path);
  for (float s = 95; s < path.length() + 5; s += 0.037f) {
    const engine::Vec3 want = Walk(path, s), got = f.PointAt(s);
    ASSERT_LT(glm::length(got - want), 1e-3f) << "at s=" << s;
  }
  EXPECT_EQ(f.PointAt(path.s[3]), path.points[3]);
  EXPECT_EQ(f.PointAt(path.length()), path.points.back());
}

TEST(PathFollowerTest, ReadsTheBendOfAnArcAndNoneOnTheStraights) {
  struct Case {
    float radius, degrees;
  } const cases[] = {{12, 90}, {20, -90}, {40, 45}, {14, -180}};
  for (const Case& c : cases) {
    const game::RoutePath path = BendPath({0, 0, 0}, 60, c.radius, c.degrees, 60);
    const game::PathFollower f(path);
    const float arc = std::fabs(glm::radians(c.degrees)) * c.radius;
    EXPECT_NEAR(f.CurvatureAt(60 + arc / 2), 1 / c.radius, 0.1f / c.radius) << c.radius;
    EXPECT_NEAR(f.CurvatureAt(30), 0, 1e-4f) << c.radius;
    EXPECT_NEAR(f.CurvatureAt(60 + arc + 30), 0, 1e-4f) << c.radius;
    // Between the table's samples the bend moves smoothly: no step where it enters the arc.
    float worstStep = 0, last = f.CurvatureAt(50);
    for (float s = 50; s < 70 + arc; s += 0.1f) {
      const float k = f.CurvatureAt(s);
      worstStep = std::max(worstStep, std::fabs(k - last));
      last = k;
    }
    EXPECT_LT(worstStep, 0.05f / c.radius) << c.radius;
    EXPECT_NEAR(f.TurnBetween(50, 70 + arc), glm::radians(c.degrees), 0.05f) << c.radius;
  }
}

}  // namespace
}  // namespace kbtest
