// Every AnalyticsLogger operation, through the local analytics file: the event name and
// the names, order, types and (where fixed) values of its parameters.
#include "game/telemetry/analytics_logger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/json.h"
#include "engine/core/engine.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/services/jsonl_analytics.h"
#include "engine/services/services_module.h"
#include "game/profile/level.h"
#include "tests/services/service_test_support.h"

namespace {

using engine::Json;
using game::AnalyticsLogger;
using game::Level;

struct Param {
  std::string name;
  std::string type;  // "text", "int" or "double"
  std::optional<Json> value;
};

struct Case {
  std::string operation;
  std::function<void(AnalyticsLogger&)> call;
  std::string event;
  std::vector<Param> params;
};

Json LastLine(const std::string& path) {
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return Json::parse(last);
}

TEST(AnalyticsLoggerTest, EveryOperationWritesItsEventWithItsParametersInOrder) {
  kbtest::TempDir dir;
  engine::Engine engine;
  auto& platform = engine.AddModule<engine::PlatformModule>(dir.path());
  engine.AddModule<engine::PreferenceStore>(dir / "profile.sqlite");
  auto& services = engine.AddModule<engine::ServicesModule>(engine, engine::ServiceSettings{});
  services.SetAnalytics(
      std::make_unique<engine::JsonLinesAnalytics>(dir.path(), "", services.queue(), nullptr));
  engine.scenes().Add({"Gameplay", nullptr, nullptr});
  ASSERT_TRUE(engine.scenes().LoadScene("Gameplay"));
  engine.Tick(0.5);
  AnalyticsLogger& logger = engine.CreateObject("Logger").AddComponent<AnalyticsLogger>();

  // The drive parameters live for the whole process; put them back afterwards.
  struct Restore {
    int map = Level::map, route = Level::route;
    ~Restore() {
      Level::map = map;
      Level::route = route;
    }
  } restore;
  Level::map = 3;
  Level::route = 4;
  Level::SetVehicle(6);
  const std::string dev = platform.deviceUniqueIdentifier();

  const Param DEV{"deviceUniqueIdentifier", "text", dev};
  const Param TS{"timeStamp", "int", std::nullopt};
  const Param MAP{"map", "text", "3"};
  const Param ROUTE{"route", "text", "4"};
  const Param GAME{"game", "text", "Gameplay"};
  auto car = [](const char* id) { return Param{"car_id", "text", id}; };
  auto text = [](const char* name, const char* value) { return Param{name, "text", value}; };
  const double started = engine.clock().realtimeSinceStartup();

  const std::vector<Case> cases = {
      {"LevelStart", [](auto& a) { a.LevelStart(); }, "levelStart", {TS, MAP, ROUTE, car("6")}},
      {"LevelSuccess",
       [](auto& a) { a.LevelSuccess(); },
       "levelSuccess",
       {TS, MAP, ROUTE, car("6")}},
      {"LevelFail", [](auto& a) { a.LevelFail(); }, "levelFail", {TS, MAP, ROUTE, car("6")}},
      {"LevelRetry", [](auto& a) { a.LevelRetry(); }, "levelRetry", {TS, MAP, ROUTE, car("6")}},
      {"LevelGetBonus",
       [](auto& a) { a.LevelGetBonus(); },
       "levelBonus",
       {TS, MAP, ROUTE, car("6")}},
      {"LevelSuccessAds",
       [](auto& a) { a.LevelSuccessAds(); },
       "level_pass_ads",
       {TS, MAP, ROUTE, car("6")}},
      {"UnlockCarAds",
       [](auto& a) { a.UnlockCarAds(7); },
       "level_pass_ads",
       {TS, MAP, ROUTE, car("7")}},
      {"ViewAdsCar", [](auto& a) { a.ViewAdsCar(2); }, "ads_buy_car", {TS, MAP, ROUTE, car("2")}},
      {"PlayGame", [](auto& a) { a.PlayGame(); }, "play_game", {DEV, TS, GAME}},
      {"RateGame", [](auto& a) { a.RateGame(5); }, "play_game", {DEV, TS, GAME, text("rate", "5")}},
      {"ClickExternerGame",
       [](auto& a) { a.ClickExternerGame("https://store.example/g"); },
       "click_external_game",
       {TS, MAP, ROUTE, text("link", "https://store.example/g")}},
      {"SaveScreenShoot()",
       [](auto& a) { a.SaveScreenShoot(); },
       "save_screen_shoot",
       {DEV, TS, text("error_save", "Success"), GAME}},
      {"SaveScreenShoot(\"\")",
       [](auto& a) { a.SaveScreenShoot(""); },
       "save_screen_shoot",
       {DEV, TS, text("error_save", "Success"), GAME}},
      {"SaveScreenShoot(error)",
       [](auto& a) { a.SaveScreenShoot("disk full"); },
       "save_screen_shoot",
       {DEV, TS, text("error_save", "disk full"), GAME}},
      {"OpenItemAds",
       [](auto& a) { a.OpenItemAds("bus7"); },
       "open_item_ads",
       {DEV, TS, text("item_name", "bus7")}},
      {"SelectListItem",
       [](auto& a) { a.SelectListItem("garage"); },
       "view_item_list",
       {text("item_list_id", "garage")}},
      {"SelectItem",
       [](auto& a) { a.SelectItem("bus3"); },
       "view_item",
       {text("item_list_id", "bus3")}},
      {"SelectContent",
       [](auto& a) { a.SelectContent("c1"); },
       "select_content",
       {text("item_id", "c1"), text("content_type", "Gameplay")}},
      {"ShowInter", [](auto& a) { a.ShowInter(); }, "ad_inter_show", {DEV, TS}},
      {"ShowInterInGame", [](auto& a) { a.ShowInterInGame(); }, "ad_inter_ingame", {DEV, TS}},
      {"ShowInterstialSomeTime",
       [](auto& a) { a.ShowInterstialSomeTime(); },
       "ad_inter_sometime",
       {DEV, TS, GAME}},
      {"ShowInterstialOpenAds",
       [](auto& a) { a.ShowInterstialOpenAds(); },
       "ad_inter_open_ads",
       {DEV, TS, GAME}},
      {"ShowInterComplete",
       [](auto& a) { a.ShowInterComplete("House"); },
       "ad_inter_complete",
       {DEV, TS, text("network", "House")}},
      {"LoadInterFail",
       [](auto& a) { a.LoadInterFail("NoFill", 3); },
       "ad_inter_loadfail",
       {DEV, TS, text("errorCode", "NoFill"), {"count", "int", 3}}},
      {"InterstialShowFail",
       [](auto& a) { a.InterstialShowFail("FullscreenAdNotReady"); },
       "ad_inter_showfail",
       {DEV, TS, text("errorCode", "FullscreenAdNotReady")}},
      {"InterstialNotAvailable",
       [](auto& a) { a.InterstialNotAvailable(); },
       "ad_inter_unable_to_show",
       {TS, {"timeStart", "double", started}}},
      {"ShowReward",
       [](auto& a) { a.ShowReward("House"); },
       "ad_reward_show",
       {DEV, TS, text("network", "House")}},
      {"ShowRewardComplete",
       [](auto& a) { a.ShowRewardComplete("House"); },
       "ad_reward_complete",
       {DEV, TS, text("network", "House")}},
      {"LoadRewardFail",
       [](auto& a) { a.LoadRewardFail("NoFill"); },
       "ad_reward_load_fail",
       {DEV, TS}},
      {"ShowRewardFail",
       [](auto& a) { a.ShowRewardFail("NoFill"); },
       "ad_reward_show_fail",
       {DEV, TS}},
      {"RewardNotReady",
       [](auto& a) { a.RewardNotReady(); },
       "ad_reward_unable_to_show",
       {DEV, TS}},
      {"ShowOpenAds",
       [](auto& a) { a.ShowOpenAds("house"); },
       "ad_openads",
       {DEV, TS, text("networkType", "house")}},
      {"ShowOpenFail", [](auto& a) { a.ShowOpenFail(); }, "ad_openads_fail", {DEV, TS}},
      {"ShowGoogleOpenAds",
       [](auto& a) { a.ShowGoogleOpenAds(); },
       "ad_open_ads_gg",
       {DEV, TS, GAME}},
      {"ShowInterstialOpenGame",
       [](auto& a) { a.ShowInterstialOpenGame(); },
       "ad_inter_show_open_game",
       {DEV, TS, GAME}},
      {"ShowBannerAdmob",
       [](auto& a) { a.ShowBannerAdmob("top"); },
       "ad_show_banner_admob",
       {TS, MAP, ROUTE, text("name", "top")}},
      {"ShowOpenAdsFirstTime",
       [](auto& a) { a.ShowOpenAdsFirstTime(); },
       "ad_show_openads_first_time",
       {TS, MAP, ROUTE, text("name", "Logger")}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    const std::int64_t before = game::UtcTicksSinceEpoch();
    c.call(logger);
    const std::int64_t after = game::UtcTicksSinceEpoch();
    const Json line = LastLine(dir / "analytics.jsonl");
    EXPECT_EQ(line["event"], c.event);
    const Json& params = line["params"];
    ASSERT_EQ(params.size(), c.params.size()) << line.dump();
    for (size_t i = 0; i < c.params.size(); ++i) {
      const Param& want = c.params[i];
      const Json& got = params[i];
      EXPECT_EQ(got[0], want.name) << line.dump();
      ASSERT_TRUE(got[1].contains(want.type)) << want.name << " in " << line.dump();
      EXPECT_EQ(got[1].size(), 1u);
      const Json& value = got[1][want.type];
      if (want.value) {
        EXPECT_EQ(value, *want.value) << want.name;
      }
      if (want.name == "timeStamp") {
        EXPECT_GE(value.get<std::int64_t>(), before);
        EXPECT_LE(value.get<std::int64_t>(), after);
      }
    }
  }
}

TEST(AnalyticsLoggerTest, TimeStampCountsTenMillionTicksASecondSince1970) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  const std::int64_t ticks = game::UtcTicksSinceEpoch();
  EXPECT_NEAR(static_cast<double>(ticks) / 10'000'000.0, static_cast<double>(seconds), 2.0);
}

}  // namespace
