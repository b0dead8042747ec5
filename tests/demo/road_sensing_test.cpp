// Where a bus's body meets a traffic-light zone along its road path: every pass of a route
// that runs through the same zone twice, the stretch from the front's first touch to the
// rear's leaving, and a zone beside the lane that only a wide enough body sweeps.
#include <gtest/gtest.h>

#include "demo_fixture.h"
#include "engine/core/object.h"
#include "engine/physics/primitive_colliders.h"
#include "game/demo/path_follower.h"
#include "game/demo/road_sensing.h"

namespace kbtest {
namespace {

class RoadSensingTest : public DemoFixture {
 protected:
  // A light zone as the maps make them: 3 m deep along the road, 3.7 m across it.
  engine::BoxCollider& Zone(const engine::Vec3& at) {
    engine::Object& o = engine.CreateObject("Head");
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetTrigger(true);
    box.SetCenter({0, 1.5f, 0});
    box.SetSize({3.7f, 4, 3});
    return box;
  }
};

// Up the lane at x = 0, round a block and up the same lane again.
game::RoutePath Loop() {
  game::RoutePath path;
  path.route = "loop";
  const engine::Vec3 pts[] = {{0, 0, 0},  {0, 0, 60}, {30, 0, 60},
                              {30, 0, 0}, {0, 0, 0},  {0, 0, 60}};
  float total = 0;
  for (size_t i = 0; i < std::size(pts); ++i) {
    if (i > 0) total += glm::length(pts[i] - pts[i - 1]);
    path.points.push_back(pts[i]);
    path.s.push_back(total);
  }
  return path;
}

TEST_F(RoadSensingTest, FindsEveryPassOfTheBodyFromFrontInToRearOut) {
  const game::RoutePath path = Loop();
  const game::PathFollower f(path);
  const engine::BoxCollider& zone = Zone({0, 0, 30});
  const game::BodyExtent body{4.0f, 5.0f, 1.25f};
  const auto spans = game::BodySpansInBox(f, zone, body);
  ASSERT_EQ(spans.size(), 2u);
  const float lap = 180;  // the block's perimeter: the second pass is one lap on
  for (size_t i = 0; i < spans.size(); ++i) {
    SCOPED_TRACE(i);
    const float base = lap * static_cast<float>(i);
    // The zone runs from z = 28.5 to 31.5; samples are half a metre apart.
    EXPECT_NEAR(spans[i].enter, base + 28.5f - body.front, 0.6f);
    EXPECT_NEAR(spans[i].leave, base + 31.5f + body.rear, 0.6f);
  }
  // The centre line's first entry agrees with the first pass.
  const auto entry = game::PathEntersBox(f, zone);
  ASSERT_TRUE(entry);
  EXPECT_NEAR(*entry, 28.5f, 0.6f);
}

TEST_F(RoadSensingTest, AZoneBesideTheLaneIsMetOnlyByABodyThatReachesIt) {
  const game::RoutePath path = Loop();
  const game::PathFollower f(path);
  // Its near edge 1.45 m right of the path.
  const engine::BoxCollider& zone = Zone({3.3f, 0, 30});
  EXPECT_FALSE(game::PathEntersBox(f, zone));
  EXPECT_TRUE(game::BodySpansInBox(f, zone, {4.0f, 4.0f, 1.25f}).empty());
  EXPECT_EQ(game::BodySpansInBox(f, zone, {4.0f, 4.0f, 1.6f}).size(), 2u);
}

}  // namespace
}  // namespace kbtest
