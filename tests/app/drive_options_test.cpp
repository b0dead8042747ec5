// The command line's drive: options parse into the drive parameters and the profile, bad
// weather is refused with a message that says what is accepted, and a drive starts through
// the loading scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/drive_options.h"
#include "engine/core/engine.h"
#include "engine/platform/player_prefs.h"
#include "game/profile/level.h"
#include "tests/support/temp_dir.h"

namespace {

using app::Options;

// Parses a command line; returns the exit code asked for, or -1 to go on.
int Parse(std::vector<std::string> args, Options& out) {
  args.insert(args.begin(), "kerbside");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  const auto code = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out);
  return code ? *code : -1;
}

class DriveOptionsTest : public ::testing::Test {
 protected:
  DriveOptionsTest() {
    engine.AddModule<engine::PreferenceStore>(dir / "profile.sqlite");
    game::Level::multiplayer = 1;  // a stale flag from an earlier drive in this run
  }
  kbtest::TempDir dir;
  engine::Engine engine;
};

TEST_F(DriveOptionsTest, DriveOptionsSetTheDriveParametersAndTheProfile) {
  Options o;
  ASSERT_EQ(Parse({"--map", "3", "--route", "2", "--bus", "5", "--free-ride", "--weather",
                   "night-snow", "--steering", "wheel"},
                  o),
            -1);
  app::ApplyDriveOptions(o);
  EXPECT_EQ(game::Level::map, 3);
  EXPECT_EQ(game::Level::route, 2);
  EXPECT_EQ(game::Level::free_ride, 1);
  EXPECT_EQ(game::Level::multiplayer, 0);
  EXPECT_EQ(game::Level::freeride_weather, game::night_snow);
  EXPECT_EQ(game::Level::GetVehicle(), 5);
  EXPECT_EQ(game::Level::GetDrivingMode(), 2);
  EXPECT_EQ(game::Level::GetSetDrivingPopup(), 1);  // the steering panel is not shown
  EXPECT_EQ(game::Level::loadGame, 1);
  EXPECT_EQ(app::StartScene(o), "LoadGameplay");
  EXPECT_EQ(app::DriveContentPaths(o),
            (std::vector<std::string>{"Maps/map3", "FreeRide/map3", "Vehicles/bus5"}));
}

TEST_F(DriveOptionsTest, WithoutDriveOptionsNothingChangesAndTheBuildListStarts) {
  game::Level::SetVehicle(2);
  Options o;
  ASSERT_EQ(Parse({"--headless"}, o), -1);
  app::ApplyDriveOptions(o);
  EXPECT_EQ(game::Level::GetVehicle(), 2);
  EXPECT_EQ(game::Level::multiplayer, 1);
  EXPECT_EQ(game::Level::loadGame, 0);
  EXPECT_EQ(app::StartScene(o), "");
}

TEST_F(DriveOptionsTest, StartScenes) {
  const struct {
    std::vector<std::string> args;
    const char* scene;
    int loadGame;
  } cases[] = {
      {{"--scene", "Gameplay"}, "LoadGameplay", 1},
      // The demo alone plays the game from its first scene, through the menus.
      {{"--demo"}, "", 0},
      {{"--route", "1"}, "LoadGameplay", 1},
      {{"--scene", "MainMenu"}, "MainMenu", 0},
      // The loading scene alone goes where loadGame says: the menu.
      {{"--scene", "LoadGameplay"}, "LoadGameplay", 0},
  };
  for (const auto& c : cases) {
    game::Level::loadGame = 0;
    Options o;
    ASSERT_EQ(Parse(c.args, o), -1) << c.args.front();
    app::ApplyDriveOptions(o);
    EXPECT_EQ(app::StartScene(o), c.scene) << c.args.front();
    EXPECT_EQ(game::Level::loadGame, c.loadGame) << c.args.front();
  }
}

TEST_F(DriveOptionsTest, CareerPathsFollowTheTutorialRule) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> paths;
  } cases[] = {
      {{"--map", "0"}, {"Maps/tutorial", "Routes/map0/route0_tutorial"}},
      {{"--map", "0", "--route", "2"}, {"Maps/map0", "Routes/map0/route2"}},
      {{"--map", "0", "--free-ride"}, {"Maps/map0", "FreeRide/map0"}},
      {{"--map", "7", "--route", "1"}, {"Maps/map7", "Routes/map7/route1"}},
  };
  for (const auto& c : cases) {
    Options o;
    ASSERT_EQ(Parse(c.args, o), -1);
    EXPECT_EQ(app::DriveContentPaths(o), c.paths);
  }
}

TEST(WeatherNames, AcceptedNames) {
  const struct {
    const char* name;
    int weather;
  } cases[] = {
      {"clear", game::day_sunny},
      {"rain", game::day_rainy},
      {"fog", game::day_foggy},
      {"night-clear", game::nigh_starry},
      {"night-rain", game::night_rainy},
      {"night_fog", game::night_fog},
      {"day_snow", game::day_snow},
      {"nigh_starry", game::nigh_starry},
      {"night_starry", game::nigh_starry},
      {"0", 0},
      {"7", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(app::ParseWeather(c.name), c.weather) << c.name;
  for (const char* bad : {"", "sunny", "8", "-1", "Rain", "night-", "3x", "night-night-fog"})
    EXPECT_EQ(app::ParseWeather(bad), std::nullopt) << bad;
}

TEST(WeatherNames, UnknownWeatherIsRefusedSayingWhatIsAccepted) {
  Options o;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const int code = Parse({"--free-ride", "--weather", "sunny"}, o);
  const std::string said =
      testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
  EXPECT_NE(code, -1);
  EXPECT_NE(code, 0);
  EXPECT_NE(said.find("--weather"), std::string::npos) << said;
  EXPECT_NE(said.find("unknown weather 'sunny'"), std::string::npos) << said;
  EXPECT_NE(said.find("night-rain"), std::string::npos) << said;
  EXPECT_FALSE(o.weather);
}

TEST(DriveNumbers, ANumberOutOfRangeIsRefusedSayingWhatIsAccepted) {
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--map", "-1"}, "--map: maps are numbered 0 to 12, not '-1'"},
      {{"--map", "99"}, "--map: maps are numbered 0 to 12, not '99'"},
      {{"--map", "three"}, "--map: maps are numbered 0 to 12, not 'three'"},
      {{"--route", "-2"}, "--route: a route number, 0 or more, not '-2'"},
      {{"--bus", "20"}, "--bus: buses are numbered 0 to 19, not '20'"},
      {{"--camera", "4"}, "--camera: views are numbered 0 to 3, not '4'"},
      {{"--frames", "0"}, "--frames: a number of frames, 1 or more, not '0'"},
      {{"--seconds", "0"}, "--seconds: seconds of game time, more than 0, not '0'"},
      {{"--seconds", "1e999"}, "--seconds: seconds of game time, more than 0, not '1e999'"},
      {{"--seed", "-1"}, "--seed: a seed, a whole number 0 or more, not '-1'"},
  };
  for (const auto& c : cases) {
    Options o;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int code = Parse(c.args, o);
    const std::string said =
        testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 2) << c.args.front();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
  Options o;
  EXPECT_EQ(Parse({"--map", "12", "--bus", "19", "--frames", "1", "--seconds", "0.5"}, o), -1);
}

TEST(DriveNumbers, ARouteTheMapLacksIsNamedWithTheRoutesItHas) {
  const auto tree = [](const std::string& path) {
    return path == "Maps/map3" || path == "Routes/map3/route0" || path == "Routes/map3/route1" ||
           path == "Routes/map3/route2" || path == "Vehicles/bus0";
  };
  Options o;
  o.map = 3;
  o.route = 2;
  EXPECT_EQ(app::MissingDriveContent(o, tree), "");
  o.route = 7;
  EXPECT_EQ(app::MissingDriveContent(o, tree),
            "map 3 has routes 0 to 2, not route 7 (no 'Routes/map3/route7' template)");
  o.map = 4;
  EXPECT_EQ(app::MissingDriveContent(o, tree),
            "no 'Maps/map4' template: check --map, --route and --bus");
}

}  // namespace
