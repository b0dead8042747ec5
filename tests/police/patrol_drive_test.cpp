// The special cars on their real patrols: in the drive of a route that carries one, built as
// the game builds it, the car is started by the route and laps its loop through the city on
// the vehicle physics, on its lane and upright, while the bus waits at its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "game/demo/demo_driver.h"
#include "game/gameplay/main_gameplay.h"
#include "game/traffic/police_car.h"
#include "game/traffic/special_car_start.h"
#include "tests/demo/headless_game.h"

namespace {

struct Patrol {
  int map, route;
  bool police;
};

class PatrolDrive : public ::testing::TestWithParam<Patrol> {};

TEST_P(PatrolDrive, TheCarLapsItsLoopOnItsLane) {
  const Patrol p = GetParam();
  kbtest::HeadlessGame game;
  game.StartDrive(p.map, p.route);
  ASSERT_TRUE(game.RunUntilBuilt());
  engine::Engine& e = game.engine();
  // The bus stays at its start, well away from the loop; the car drives among the traffic.
  if (game::DemoDriver* d = game.driver()) d->object().SetActive(false);
  e.Tick(1.0 / 60);
  const auto starters = e.FindObjectsOfType<game::SpecialCarStart>();
  ASSERT_EQ(starters.size(), 1u);
  game::SpecialCar* car = starters[0]->started.get();
  ASSERT_NE(car, nullptr) << "the route started its car";
  EXPECT_EQ(dynamic_cast<game::PoliceCar*>(car) != nullptr, p.police);
  EXPECT_TRUE(car->go);

  float farthest = 0;  // from the waypoints, over the whole run
  for (int second = 0; second < 90; ++second) {
    for (int i = 0; i < 60; ++i) e.Tick(1.0 / 60);
    const engine::Vec3 at = car->transform().position();
    float nearest = 1e30f;
    for (const auto& w : car->waypoints) {
      const engine::Vec3 d = w->transform().position() - at;
      nearest = std::min(nearest, std::hypot(d.x, d.z));
    }
    farthest = std::max(farthest, nearest);
    ASSERT_GT(car->transform().up().y, 0.95f) << "upright at " << second << " s";
  }
  EXPECT_LT(farthest, 3.0f) << "it keeps to its lane";
  // Round a loop of four to nine hundred metres, slowed now and then by the cars ahead of it.
  EXPECT_GT(car->currentWaypoint, 150);
  const auto* main = e.FindObjectOfType<game::MainGameplay>();
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->win_or_fail);
}

INSTANTIATE_TEST_SUITE_P(Routes, PatrolDrive,
                         ::testing::Values(Patrol{0, 3, true}, Patrol{12, 2, true},
                                           Patrol{6, 2, false}),
                         [](const auto& info) {
                           return "map" + std::to_string(info.param.map) + "_route" +
                                  std::to_string(info.param.route);
                         });

}  // namespace
