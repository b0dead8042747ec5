// Whole drives: the game built as the executable builds it, headless, and the demo driver
// driving route 0 of every map (on map 0 that is the tutorial) from the loading scene to the
// end panel. Each drive must complete its route and leave the profile as a finished route
// does: the route done, the next one open, and the drive's XP, distance and time added.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "game/demo/demo_driver.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/route.h"
#include "game/profile/level.h"
#include "headless_game.h"

namespace kbtest {
namespace {

struct Drive {
  int map, route;
  // The busiest maps simulate too slowly in an unoptimised build to finish inside the test
  // timeout; they are driven in optimised builds only.
  bool optimisedOnly = false;
};

class RouteDriveTest : public ::testing::TestWithParam<Drive> {};

// Game seconds a drive may take; the longest routes need a quarter of an hour of driving
// through the traffic.
constexpr double kDriveLimit = 1800;

TEST_P(RouteDriveTest, CompletesTheRouteAndRecordsItInTheProfile) {
  const Drive d = GetParam();
#ifndef NDEBUG
  if (d.optimisedOnly)
    GTEST_SKIP() << "map " << d.map << " drives too slowly in a Debug build; run it in Release";
#endif
  HeadlessGame game;
  game.StartDrive(d.map, d.route);
  const bool finished = game.RunUntilFinished(kDriveLimit);
  game::DemoDriver* driver = game.driver();
  ASSERT_NE(driver, nullptr) << "no gameplay scene was loaded";
  const std::string line = driver->ResultLine();
  ASSERT_TRUE(finished) << line;
  EXPECT_EQ(line.rfind("result: ROUTE COMPLETE! ", 0), 0u) << line;

  const auto* main = game.engine().FindObjectOfType<game::MainGameplay>();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(game::Level::GetRoutesInfo(d.map, d.route), 2) << "the route is not marked done";
  if (main->route && !main->route->last_route_on_map) {
    EXPECT_EQ(game::Level::GetRoutesInfo(d.map, d.route + 1), 1) << "the next route is not open";
  }
  EXPECT_EQ(game::Level::GetTotalXP(), main->xp_points) << line;
  EXPECT_GE(main->xp_points, 1000) << line;
  EXPECT_GT(game::Level::GetTotalDistance(), 0.1f) << line;
  EXPECT_GT(game::Level::GetTotalTime(), 30) << line;
  EXPECT_EQ(main->current_bus_station, static_cast<int>(main->route->stations_time.size())) << line;
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteDriveTest,
                         ::testing::Values(Drive{0, 0}, Drive{1, 0}, Drive{2, 0, true}, Drive{3, 0},
                                           Drive{4, 0, true}, Drive{5, 0, true}, Drive{6, 0},
                                           Drive{7, 0}, Drive{8, 0}, Drive{9, 0},
                                           Drive{10, 0, true}, Drive{11, 0}, Drive{12, 0}),
                         [](const auto& info) {
                           return info.param.map == 0 && info.param.route == 0
                                      ? std::string("tutorial")
                                      : "map" + std::to_string(info.param.map) + "_route" +
                                            std::to_string(info.param.route);
                         });

}  // namespace
}  // namespace kbtest
