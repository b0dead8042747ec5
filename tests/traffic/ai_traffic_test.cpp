// The traffic spawner: which waypoints get a car (distance window, direction of the coin,
// crowding), how many (the cap), and its sweep every 2 s of game time.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/pool/pool_manager.h"
#include "game/profile/drive_pause.h"
#include "traffic_rig.h"

namespace traffictest {
namespace {

// The cap is tested before each candidate, so a spawner holds up to maxCars + 1 cars, and one
// scan can put several on the road.
struct CapCase {
  int maxCars;
  int expected;
};

class Cap : public ::testing::TestWithParam<CapCase> {};

TEST_P(Cap, IsOneAboveTheLimit) {
  TrafficRig rig;
  Object& path = BuildContainer(rig.engine, Straight({0, 0, 20}, 40, 16), true);
  Object& bus = rig.Player({0, 0, 0});
  game::AI_Traffic& s = rig.Spawner(path, bus, 20, 700, GetParam().maxCars);
  EXPECT_EQ(s.totalCars, GetParam().expected);
  EXPECT_EQ(rig.CarsOnRoad(), GetParam().expected);
  for (int i = 0; i < 10; ++i) {
    rig.Run(1);  // the sweeps keep to it
    EXPECT_LE(s.totalCars, GetParam().expected);
    EXPECT_EQ(s.totalCars, rig.CarsOnRoad());
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, Cap,
                         ::testing::Values(CapCase{0, 1}, CapCase{3, 4}, CapCase{-1, 0}));

// A waypoint as far from the bus as the one after it never gets a car, whichever way the
// coin falls: two waypoints mirrored about the bus, and a container of one waypoint (whose
// next is itself).
TEST(Spawner, EqualDistancesNeverGetACar) {
  TrafficRig rig;
  Object& bus = rig.Player({0, 0, 0});
  Object& mirrored = BuildContainer(rig.engine, {{-8, 0, 30}, {8, 0, 30}}, true, 3);
  Object& single = BuildContainer(rig.engine, {{0, 0, 30}}, true, 3);
  game::AI_Traffic& a = rig.Spawner(mirrored, bus, 10, 200);
  game::AI_Traffic& b = rig.Spawner(single, bus, 10, 200);
  rig.Run(20);
  EXPECT_EQ(a.totalCars + b.totalCars, 0);
  // Moved off the mirror line, the same pair gets its cars.
  bus.transform().SetPosition({3, 0, 0});
  rig.Run(10);
  EXPECT_GT(a.totalCars, 0);
}

// The start fills the ring 15..50 m around the bus; the first sweep, in the same frame, uses
// the window it was given.
TEST(Spawner, TheStartFillsTheNearRingAndTheFirstSweepTheWindow) {
  TrafficRig rig;
  Object& bus = rig.Player({0, 0, 0});
  std::vector<Vec3> across;
  for (float x = -45; x < 50; x += 16) across.push_back({x, 0, 25});
  Object& near = BuildContainer(rig.engine, across, true);
  Object& far = BuildContainer(rig.engine, Straight({30, 0, 120}, 4, 16), true);
  game::AI_Traffic& emptyWindow = rig.Spawner(near, bus, 1000, 2000, 10);
  EXPECT_GT(emptyWindow.totalCars, 0) << "the near ring was not filled";
  for (const game::AI_Car* car : rig.engine.FindObjectsOfType<game::AI_Car>()) {
    EXPECT_GT(glm::length(car->transform().position()), 15.0f);
    EXPECT_LT(glm::length(car->transform().position()), 50.0f);
  }
  game::AI_Traffic& window = rig.Spawner(far, bus, 100, 250, 10);
  EXPECT_GT(window.totalCars, 0) << "the first sweep did not run at once";
}

// Only colliders tagged "Traffic" crowd a waypoint: the bus standing on it does not.
TEST(Spawner, OnlyTrafficCrowdsAWaypoint) {
  for (const bool traffic : {false, true}) {
    SCOPED_TRACE(traffic ? "a car on the waypoint" : "the bus on the waypoint");
    TrafficRig rig;
    Object& bus = rig.Player({3.5f, 0, 30});
    Object& path = BuildContainer(rig.engine, {{0, 0, 30}, {0, 0, 80}}, true);
    if (traffic) {
      Object& parked = BuildCar(rig.engine, "parked");
      parked.transform().SetPosition({0, 0, 40});
      parked.GetComponent<engine::RigidBody>()->SetKinematic(true);
      rig.Run(0.1);
    }
    // The sweep window covers waypoint 0 only, where a car heads away from the bus.
    game::AI_Traffic& s = rig.Spawner(path, bus, -1, 10, 5);
    rig.Run(30);
    EXPECT_EQ(s.totalCars > 0, !traffic);
  }
}

// The last waypoint of an open path is no place to start (its next would be waypoint 0, back
// at the other end); on a closed path it is one like any other.
TEST(Spawner, TheLastWaypointOfAnOpenPathIsNoCandidate) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    TrafficRig rig;
    Object& bus = rig.Player({0, 0, 0});
    // Only the last waypoint lies in the window; the first is beyond it.
    Object& path = BuildContainer(rig.engine, {{0, 0, 400}, {0, 0, 150}}, closed);
    game::AI_Traffic& s = rig.Spawner(path, bus, 100, 250, 5);
    const bool spawned = rig.RunUntil([&] { return s.totalCars > 0; }, 30);
    EXPECT_EQ(spawned, closed);
    if (spawned) {
      const auto cars = rig.engine.FindObjectsOfType<game::AI_Car>();
      ASSERT_EQ(cars.size(), 1u);
      EXPECT_EQ(cars[0]->currentWaypoint, 0);
    }
  }
}

// A car counts once the pool has given one: without the pool, or with templates that are not
// cars, nothing is counted (and it is said once).
struct BadPool {
  const char* name;
  bool pool;  // a "Traffic" pool exists
  const char* said;
  bool once;  // said once however many passes
};

class Counting : public ::testing::TestWithParam<BadPool> {};

TEST_P(Counting, OnlyCarsThePoolGaveCount) {
  const BadPool c = GetParam();
  engine::LogCapture log;
  TrafficRig rig;
  rig.engine.DestroyImmediate(rig.pool->object());
  if (c.pool) {
    auto& pool = rig.engine.CreateObject("Not cars")
                     .AddComponent<engine::SpawnPool>(std::string(game::AI_Traffic::kPool));
    for (int i = 0; i < game::AI_Traffic::kModels; ++i)
      pool.AddTemplate("traffic" + std::to_string(i),
                       [](engine::Engine& e) { return &e.CreateObject("box"); });
  }
  Object& bus = rig.Player({0, 0, 0});
  Object& path = BuildContainer(rig.engine, Straight({0, 0, 20}, 20, 16), true);
  game::AI_Traffic& s = rig.Spawner(path, bus, 20, 500, 5);
  rig.Run(5);
  EXPECT_EQ(s.totalCars, 0);
  if (c.once)
    EXPECT_EQ(log.Count(c.said), 1) << c.name;
  else
    EXPECT_GE(log.Count(c.said), 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pools, Counting,
                         ::testing::Values(BadPool{"no_pool", false, "no \"Traffic\" object pool",
                                                   true},
                                           BadPool{"not_cars", true, "has no AI_Car", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sweep pass that falls due while the drive is paused waits for the pause to end; it does
// not end the sweep.
TEST(Spawner, ThePauseHoldsTheSweepAndDoesNotEndIt) {
  TrafficRig rig;
  Object& bus = rig.Player({0, 0, -1000});  // nowhere near: the start places nothing
  Object& path = BuildContainer(rig.engine, Straight({0, 0, 100}, 30, 16), true);
  game::AI_Traffic& s = rig.Spawner(path, bus, 100, 300, 3);
  ASSERT_EQ(s.totalCars, 0);
  rig.Run(1.5);
  game::DrivePause::on = true;  // over the pass due at 2 s
  rig.Run(1.5);
  game::DrivePause::on = false;
  EXPECT_EQ(s.totalCars, 0);
  bus.transform().SetPosition({0, 0, 0});
  rig.Run(2.1);
  EXPECT_TRUE(s.go);
  EXPECT_GT(s.totalCars, 0) << "the sweep ended in the pause";
}

// GoMenu takes the settings and the waypoints, and places nothing.
TEST(Spawner, GoMenuReadsItsContainerAndPlacesNothing) {
  TrafficRig rig;
  Object& bus = rig.Player({0, 0, 0});
  Object& path = BuildContainer(rig.engine, Straight({0, 0, 20}, 10, 16), true);
  auto& s = rig.main->AddComponent<game::AI_Traffic>();
  s.waypointContainer = &path;
  s.truck = &bus;
  s.highway = true;  // as a scene-placed spawner can carry it: the highway window replaces
  s.GoMenu(20, 30, false, false, 4, false, true);
  EXPECT_TRUE(s.go);
  EXPECT_EQ(s.waypoints.size(), 10u);
  EXPECT_EQ(s.minimumDistance, 200);
  EXPECT_EQ(s.maximumDistance, 350);
  EXPECT_FALSE(s.highway);
  EXPECT_TRUE(s.headlights_on);
  rig.Run(5);
  EXPECT_EQ(s.totalCars, 0);
}

}  // namespace
}  // namespace traffictest
