// The drive's traffic as the gameplay set-up starts it on the build's maps: one spawner per
// waypoint container of the map on the gameplay controller's object, headlights as the route
// asks; none in a multiplayer drive; and a drive on content without the "Traffic" pool goes
// on without traffic, saying so once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/bus/vehicle.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/map.h"
#include "game/gameplay/route.h"
#include "game/profile/level.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_traffic.h"
#include "headless_game.h"

namespace kbtest {
namespace {

struct Drive {
  const char* name;
  int map, route;
  bool multiplayer;
  bool pool;
};

class TrafficSetup : public ::testing::TestWithParam<Drive> {};

TEST_P(TrafficSetup, StartsOneSpawnerPerContainerWhenThereAreCars) {
  const Drive c = GetParam();
  engine::LogCapture log;
  HeadlessGame game;
  if (!c.pool) {
    // Content without cars: only a tree whose gameplay scene has no pool of its own can show
    // it; the stand-in pool such a tree gets here is taken away.
    engine::Object* standIn = game.engine().Find("Traffic pool");
    if (!standIn) GTEST_SKIP() << "the asset tree's gameplay scene brings its own traffic pool";
    game.engine().DestroyImmediate(*standIn);
  }
  game.StartDrive(c.map, c.route);
  game::Level::multiplayer = c.multiplayer ? 1 : 0;
  ASSERT_TRUE(game.RunUntilBuilt());
  game.engine().Tick(1.0 / 60);
  const auto* main = game.engine().FindObjectOfType<game::MainGameplay>();
  ASSERT_NE(main, nullptr);
  const auto spawners = main->object().GetComponents<game::AI_Traffic>();
  const bool traffic = c.pool && !c.multiplayer;
  const int warned = log.Count("the drive has no traffic");
  EXPECT_EQ(warned, c.pool || c.multiplayer ? 0 : 1);
  if (!traffic) {
    EXPECT_TRUE(spawners.empty());
    EXPECT_TRUE(game.engine().FindObjectsOfType<game::AI_Car>().empty());
    return;
  }
  ASSERT_NE(main->map.get(), nullptr);
  const auto& containers = main->map->waypoints;
  ASSERT_EQ(spawners.size(), containers.size());
  const bool lights = main->route && main->route->AI_Traffic_Lights_On;
  for (size_t i = 0; i < spawners.size(); ++i) {
    const game::AI_Traffic& s = *spawners[i];
    const game::DrawWaypoints& d = *containers[i];
    EXPECT_TRUE(s.go);
    EXPECT_EQ(s.waypointContainer.get(), &d.object());
    EXPECT_EQ(s.truck.get(), &main->vehicle->object());
    EXPECT_EQ(s.maxCars, d.max_cars);
    EXPECT_EQ(s.closedTrack, d.closed);
    EXPECT_EQ(s.highway, d.Highway);
    EXPECT_EQ(s.minimumDistance, main->map->min_traffic_spawn_dist);
    EXPECT_EQ(s.maximumDistance, main->map->max_traffic_spawn_dist);
    EXPECT_EQ(s.headlights_on, lights);
    EXPECT_EQ(s.waypoints.size(), static_cast<size_t>(d.transform().childCount()));
  }
  // Within a few sweeps the cars are out, each with its lights as the route asks.
  for (int i = 0; i < 60 * 6; ++i) game.engine().Tick(1.0 / 60);
  const auto cars = game.engine().FindObjectsOfType<game::AI_Car>();
  EXPECT_FALSE(cars.empty());
  for (const game::AI_Car* car : cars) {
    EXPECT_EQ(car->lights, lights);
    EXPECT_EQ(car->farL->activeSelf(), lights);
  }
}

INSTANTIATE_TEST_SUITE_P(Drives, TrafficSetup,
                         ::testing::Values(Drive{"map1_career", 1, 0, false, true},
                                           Drive{"map12_career_with_headlights", 12, 0, false,
                                                 true},
                                           Drive{"multiplayer", 1, 0, true, true},
                                           Drive{"content_without_cars", 1, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kbtest

namespace kbtest {
namespace {

// A free ride on the first map, the bus standing at its spawn point: a minute in, the
// spawners keep at least twenty cars on the road. Cars placed far out heading for the bus
// stay until they have come by; churning them away at their first check left about eight.
TEST(TrafficAroundTheBus, AFreeRideOnTheFirstMapHasTwentyCarsAfterAMinute) {
  HeadlessGame game;
  game.StartDrive(0, 0);
  game::Level::free_ride = 1;
  ASSERT_TRUE(game.RunUntilBuilt());
  const double start = game.engine().clock().time();
  while (game.engine().clock().time() - start < 60) game.engine().Tick(1.0 / 60);
  const game::AI_Traffic::Totals t = game::AI_Traffic::RunTotals();
  EXPECT_GE(t.on_road, 20) << "spawned " << t.spawned << ", returned " << t.returned;
}

}  // namespace
}  // namespace kbtest
