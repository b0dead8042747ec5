// Level: the drive parameters and the profile accessors over the preference store.
#include "game/profile/level.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/player_prefs.h"
#include "game/bus/input_controller.h"
#include "game/gameplay/main_gameplay.h"
#include "game/profile/weather.h"

namespace {

using game::Level;
namespace fs = std::filesystem;

// A running engine with a fresh store in a temporary file.
class LevelTest : public ::testing::Test {
 protected:
  // The process number and the test's name in the path keep parallel runs and neighbouring tests
  // off each other's store. The members are initialised in the order they are declared, so path_
  // and engine_ must stay above store_, which uses both.
  LevelTest()
      : path_(fs::temp_directory_path() /
              ("kb_level_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db")),
        store_(engine_.AddModule<engine::PreferenceStore>(path_.string())) {}

  static void SetUpTestSuite() { RemoveStoreFiles(); }
  static void TearDownTestSuite() { RemoveStoreFiles(); }

  // Matching the prefix finds the stores of all this process's tests, along with any file whose
  // name merely begins like one of them. The closing underscore keeps process 12 from matching the
  // files of process 123. The error code makes a failure to open the folder or remove a file pass
  // without an exception.
  static void RemoveStoreFiles() {
    const std::string prefix = "kb_level_" + std::to_string(getpid()) + "_";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ec))
      if (entry.path().filename().string().starts_with(prefix)) fs::remove(entry.path(), ec);
  }

  const fs::path path_;
  engine::Engine engine_;
  engine::PreferenceStore& store_;
};

// One row of the table: the raw key in the store, the value read while the key is missing, and the
// accessor pair that must work on that key.
struct IntKey {
  std::string key;
  int fallback;
  std::function<int()> get;
  std::function<void(int)> set;
};

// Accessors that take a map, route or bus number are wrapped with zeros, which become part of the
// key, as in "routesinfo00".
const std::vector<IntKey>& IntKeys() {
  static const std::vector<IntKey> keys = {
      {"vehicle", 0, Level::GetVehicle, Level::SetVehicle},
      {"firsttime", 0, Level::GetFirstTime, Level::SetFirstTime},
      {"gamerated", 0, Level::GetGameRated, Level::SetGameRated},
      {"xppoints", 0, Level::GetTotalXP, Level::SetTotalXP},
      {"devicerange", 0, Level::GetDeviceRange, Level::SetDeviceRange},
      {"totaltime", 0, Level::GetTotalTime, Level::SetTotalTime},
      {"gear", 0, Level::GetGear, Level::SetGear},
      {"speed", 0, Level::GetSpeed, Level::SetSpeed},
      {"guidance", 1, Level::GetGuidance, Level::SetGuidance},
      {"autoengine", 1, Level::GetAutoStartEngine, Level::SetAutoStartEngine},
      {"drivingmode", 0, Level::GetDrivingMode, Level::SetDrivingMode},
      {"fblogin", 0, Level::GetFbLogin, Level::SetFbLogin},
      {"fblike", 0, Level::GetFbLiked, Level::SetFbLiked},
      {"playtimes", 0, Level::GetPlayTimes, Level::SetPlayTimes},
      {"drivingpopup", 0, Level::GetSetDrivingPopup, Level::SetSetDrivingPopup},
      {"sharefbunlockvehicle", 0, Level::GetFbShareUnlockVehicle, Level::SetFbShareUnlockVehicle},
      {"level", 1, Level::GetLevel, Level::SetLevel},
      {"googlelogin", 0, Level::GetGoogleLogin, Level::SetGoogleLogin},
      {"fbscoreshared", 0, Level::GetFbScoreShared, Level::SetFbScoreShared},
      {"fbshared", 0, Level::GetFbShared, Level::SetFbShared},
      {"googleplusone", 0, Level::GetGooglePlusone, Level::SetGooglePlusone},
      {"routesinfo00", 0, [] { return Level::GetRoutesInfo(0, 0); },
       [](int b) { Level::SetRoutesInfo(0, 0, b); }},
      {"vehiclepurchased0", 0, [] { return Level::GetPurchasedVehicle(0); },
       [](int b) { Level::SetPurchasedVehicle(0, b); }},
  };
  return keys;
}

// Each accessor pair works on exactly its key: a fresh store reads the default, the setter
// writes the raw key, and a value put straight into the store is seen at once (no cache).
TEST_F(LevelTest, IntAccessorsUseTheirKeyAndDefault) {
  // Rises by one for each row, 101 for the first and 102 for the second, so no two rows share a
  // value and none equals a default.
  int value = 100;
  for (const IntKey& k : IntKeys()) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(k.get(), k.fallback);
    // Reading a default must not store it. As earlier rows have already been written, this also
    // fails if one of their setters touched this row's key.
    EXPECT_FALSE(store_.HasKey(k.key));
    k.set(++value);
    // The fallback -1 can't be mistaken for a written value, so a setter that used another key
    // shows up here.
    EXPECT_EQ(store_.GetInt(k.key, -1), value);
    // Goes round the accessor: after 101 was set, the store is given -101, and a getter holding on
    // to the old value would still answer 101.
    store_.SetInt(k.key, -value);
    EXPECT_EQ(k.get(), -value);
  }
}

TEST_F(LevelTest, FloatAndStringAccessorsUseTheirKeyAndDefault) {
  // These are the values of an empty store, with no menu started that could have written its own
  // first settings.
  EXPECT_FLOAT_EQ(Level::GetTotalDistance(), 0.0f);
  EXPECT_FLOAT_EQ(Level::GetSensitivity(), 0.5f);
  EXPECT_EQ(Level::GetMultiplayerUsername(), "player0");

  Level::SetTotalDistance(12.25f);
  Level::SetSensitivity(1.5f);
  Level::SetMultiplayerUsername("driver");
  EXPECT_FLOAT_EQ(store_.GetFloat("totaldistance", -1), 12.25f);
  EXPECT_FLOAT_EQ(store_.GetFloat("sensitivity", -1), 1.5f);
  EXPECT_EQ(store_.GetString("mpusername", ""), "driver");

  store_.SetFloat("totaldistance", 3.5f);
  store_.SetFloat("sensitivity", 0.75f);
  store_.SetString("mpusername", "other");
  EXPECT_FLOAT_EQ(Level::GetTotalDistance(), 3.5f);
  EXPECT_FLOAT_EQ(Level::GetSensitivity(), 0.75f);
  EXPECT_EQ(Level::GetMultiplayerUsername(), "other");
}

TEST_F(LevelTest, RoutesInfoKeyJoinsMapAndRouteWithoutSeparator) {
  // The arguments are map, route and state, so this writes state 2 under "routesinfo" + "3" + "2".
  Level::SetRoutesInfo(3, 2, 2);
  EXPECT_EQ(store_.GetInt("routesinfo32", -1), 2);
  EXPECT_EQ(Level::GetRoutesInfo(3, 2), 2);
  // Swapping map and route makes the key "routesinfo23", which was never written and so reads 0.
  EXPECT_EQ(Level::GetRoutesInfo(2, 3), 0);

  // Map 1 route 12 and map 11 route 2 are one key, so they share one state.
  Level::SetRoutesInfo(1, 12, 1);
  EXPECT_EQ(Level::GetRoutesInfo(11, 2), 1);
  Level::SetRoutesInfo(11, 2, 2);
  EXPECT_EQ(Level::GetRoutesInfo(1, 12), 2);
  EXPECT_EQ(store_.GetInt("routesinfo112", -1), 2);
}

TEST_F(LevelTest, PurchasedVehicleKeyIsBuiltFromTheBusNumber) {
  EXPECT_EQ(Level::GetPurchasedVehicle(7), 0);
  Level::SetPurchasedVehicle(7, 1);
  EXPECT_EQ(store_.GetInt("vehiclepurchased7", -1), 1);
  EXPECT_EQ(Level::GetPurchasedVehicle(7), 1);
  // 17 and 70 contain the digit 7 but form keys of their own, so buying bus 7 must leave both
  // unbought.
  EXPECT_EQ(Level::GetPurchasedVehicle(17), 0);
  EXPECT_EQ(Level::GetPurchasedVehicle(70), 0);
}

TEST_F(LevelTest, OnlyMapZeroRouteZeroInCareerIsTheTutorial) {
  struct Case {
    int free_ride, multiplayer, map, route;
    bool tutorial;
  };
  // The first row is the tutorial, with all four fields 0. The next four each change one field,
  // and the last sets free ride and multiplayer together.
  const Case cases[] = {
      {0, 0, 0, 0, true},  {0, 0, 1, 0, false}, {0, 0, 0, 1, false},
      {1, 0, 0, 0, false}, {0, 1, 0, 0, false}, {1, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    Level::free_ride = c.free_ride;
    Level::multiplayer = c.multiplayer;
    Level::map = c.map;
    Level::route = c.route;
    EXPECT_EQ(Level::IsTutorial(), c.tutorial)
        << "free_ride " << c.free_ride << " multiplayer " << c.multiplayer << " map " << c.map
        << " route " << c.route;
  }
}

// Whatever ran before in this process, a run of the engine starts with these.
TEST(LevelStartTest, DriveParametersStartAtTheirInitialValues) {
  // Leaves one parameter dirty on purpose, so the test does not pass merely because nothing has
  // changed the statics yet. Constructing the engine is enough to reset them; no module is added
  // and no frame runs.
  Level::multiplayer = 1;
  const engine::Engine run;
  EXPECT_EQ(Level::free_ride, 0);
  EXPECT_EQ(Level::multiplayer, 0);
  EXPECT_EQ(Level::map, 0);
  EXPECT_EQ(Level::route, 0);
  EXPECT_EQ(Level::loadGame, 0);
  EXPECT_EQ(Level::showads, 0);
  EXPECT_EQ(Level::host, 0);
  EXPECT_EQ(Level::freeride_weather, game::day_sunny);
  EXPECT_EQ(Level::bonusXp.load(), 2);
  EXPECT_EQ(Level::playTimeRate.load(), 3);
}

TEST(RunStateTest, ANewEngineStartsTheDriveParametersPauseAndHeldButtonsAfresh) {
  {
    // The inner block destroys this engine before the next is built, so the two never overlap. The
    // values set here all differ from the starting ones, and a parameter that was carried over
    // would show.
    engine::Engine earlier;
    Level::map = 5;
    Level::route = 2;
    Level::free_ride = 1;
    Level::loadGame = 1;
    Level::bonusXp = 7;
    game::MainGameplay::paused = true;
    game::InputController::gasPressed = true;
  }
  const engine::Engine later;
  EXPECT_EQ(Level::map, 0);
  EXPECT_EQ(Level::route, 0);
  EXPECT_EQ(Level::free_ride, 0);
  EXPECT_EQ(Level::loadGame, 0);
  EXPECT_EQ(Level::bonusXp.load(), 2);
  EXPECT_FALSE(game::MainGameplay::paused);
  // The held gas button is checked through the query over the buttons, which must find nothing
  // pressed after the restart.
  EXPECT_FALSE(game::InputController::CheckSomethingPressed());
}

TEST(WeatherTest, NamesAsPrintedInLogs) {
  const char* const names[] = {"day_sunny",   "day_rainy",   "day_snow",   "day_foggy",
                               "nigh_starry", "night_rainy", "night_snow", "night_fog"};
  // The position in the list is the weather's number, so reordering the enumeration breaks this
  // test even if the names stay the same.
  for (int w = 0; w < 8; ++w) EXPECT_EQ(game::WeatherName(w), names[w]) << w;
  EXPECT_EQ(game::nigh_starry, 4);
  EXPECT_EQ(game::night_fog, 7);
  // Numbers outside 0 to 7, negative ones included, come back as plain decimal text.
  EXPECT_EQ(game::WeatherName(8), "8");
  EXPECT_EQ(game::WeatherName(-1), "-1");
}

}  // namespace
