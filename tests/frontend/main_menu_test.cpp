// The main menu as the generator writes it: what it prepares in the profile when it opens,
// its header, the rating offer, the back key's walk through the screens, the free ride's
// weather, and the commands of its controls.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "game/frontend/custom_panel.h"
#include "game/frontend/future_ad.h"
#include "game/frontend/main_menu_buttons.h"
#include "game/profile/level.h"
#include "game/profile/weather.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using game::Level;
using kbtest::MenuFixture;

class MainMenuTest : public MenuFixture {};

TEST_F(MainMenuTest, FirstStartSeedsTheProfileAndKeepsRoutesAlreadyDone) {
  Open([] {
    Level::SetRoutesInfo(4, 0, 2);
    Level::SetTotalXP(-40);
  });
  EXPECT_EQ(Level::GetFirstTime(), 1);
  EXPECT_FLOAT_EQ(Level::GetSensitivity(), 1.0f);
  EXPECT_EQ(Level::GetAutoStartEngine(), 1);
  for (int m = 0; m < 13; ++m) EXPECT_EQ(Level::GetRoutesInfo(m, 0), m == 4 ? 2 : 1) << m;
  EXPECT_EQ(Level::GetTotalXP(), 0);  // a negative total is put right
  EXPECT_EQ(Text("Canvas/Header/top_xp_cell/top_xp"), "0");
}

TEST_F(MainMenuTest, HeaderShowsTotalsAndTheLevelOfEveryHundredKilometres) {
  Open([] {
    Level::SetTotalXP(12345);
    Level::SetTotalDistance(234.567f);
    Level::SetTotalTime(5400);
  });
  EXPECT_EQ(Text("Canvas/Header/top_xp_cell/top_xp"), "12345");
  EXPECT_EQ(Text("Canvas/Header/top_distance_cell/top_distance"), "234.57");
  EXPECT_EQ(Text("Canvas/Header/top_playtime_cell/top_playtime"), "1.5");
  EXPECT_EQ(Text("Canvas/Header/top_level_cell/top_level"), "3");
}

TEST_F(MainMenuTest, RatingIsOfferedEveryFewStartsAndNeverForARateOfZero) {
  const struct {
    int playtimes, rate, rated;
    bool offered;
  } cases[] = {
      {2, 3, 0, true}, {2, 3, 1, false}, {3, 3, 0, false}, {5, 0, 0, false}, {0, -1, 0, true}};
  // One menu visit per case, each on a cleared profile.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playtimes << " starts, rate " << c.rate);
    engine::PlayerPrefs::DeleteAll();
    Level::playTimeRate = c.rate;
    game::MainMenu& menu = Open([&] {
      Level::SetPlayTimes(c.playtimes);
      Level::SetGameRated(c.rated);
    });
    EXPECT_EQ(Level::GetPlayTimes(), c.playtimes + 1);
    EXPECT_EQ(menu.currentPanel == 7, c.offered);
    EXPECT_EQ(Visible("Canvas/Panel_Rate"), c.offered);
  }
}

TEST_F(MainMenuTest, BackKeyWalksTheScreensAndADoublePressAsksToQuit) {
  game::MainMenu& menu = Open();
  const struct {
    int from, to;
  } steps[] = {{4, 0}, {5, 4}, {6, 4}, {8, 4}, {9, 8}, {7, 0}, {11, 0}, {1, 0}, {42, 0}};
  for (const auto& s : steps) {
    menu.SetPanel(s.from);
    Level::host = 1;
    Key(engine::KeyCode::Escape);
    EXPECT_EQ(menu.currentPanel, s.to) << "back from " << s.from;
    EXPECT_EQ(Level::host, 0);
  }
  // On the main screen: press, wait 3 s, press (only recorded again), press within 2 s.
  menu.SetPanel(0);
  Seconds(1);
  Key(engine::KeyCode::Escape);
  Seconds(3);
  Key(engine::KeyCode::Escape);
  EXPECT_EQ(menu.currentPanel, 0);
  Seconds(1);
  Key(engine::KeyCode::Escape);
  EXPECT_EQ(menu.currentPanel, 11);
  Seconds(1);
  EXPECT_TRUE(Visible("Canvas/Panel_BeforeExit"));
  EXPECT_FALSE(Visible("Canvas/Panel_Main"));
}

TEST_F(MainMenuTest, BackKeyClosesTheDrivingOptionsFirst) {
  game::MainMenu& menu = Open();
  Press("Canvas/Panel_Left/btn_settings");
  EXPECT_TRUE(At("Canvas/Panel_Options").activeSelf());
  Key(engine::KeyCode::Escape);
  EXPECT_FALSE(At("Canvas/Panel_Options").activeSelf());
  EXPECT_EQ(menu.currentPanel, 0);
  EXPECT_FALSE(menu.clicked_once);
}

TEST_F(MainMenuTest, PanelsGrowAndFadeInThenShrinkAndFadeOut) {
  game::MainMenu& menu = Open();
  engine::Object& about = At("Canvas/Panel_About");
  EXPECT_EQ(about.transform().localScale().x, 0);
  menu.SetPanel(2);
  Tick(3);
  const float growing = about.transform().localScale().x;
  EXPECT_GT(growing, 0);
  EXPECT_LT(growing, 1);
  Seconds(2);
  EXPECT_EQ(about.transform().localScale().x, 1);
  EXPECT_EQ(about.GetComponent<engine::UiPanel>()->alpha, 1);
  EXPECT_EQ(At("Canvas/Panel_Main").transform().localScale().x, 0);
  menu.SetPanel(0);
  Seconds(2);
  EXPECT_EQ(about.transform().localScale().x, 0);
  EXPECT_EQ(about.GetComponent<engine::UiPanel>()->alpha, 0);
  EXPECT_TRUE(about.activeSelf());  // closed panels stay active, ready to open again
}

TEST_F(MainMenuTest, FreeRideWeatherCombinesDayOrNightWithTheKindInAnyOrder) {
  Open();
  Press("Canvas/Panel_Main/btn_freeride");
  Press("Canvas/Panel_ChooseBus/bar/btn_select");
  const std::string sky = "Canvas/Panel_FreeRide/sky/";
  Press(sky + "weather_fog");
  Press(sky + "weather_night");
  EXPECT_EQ(Level::freeride_weather, game::night_fog);
  Press(sky + "weather_day");
  EXPECT_EQ(Level::freeride_weather, game::day_foggy);
  Press(sky + "weather_night");
  Press(sky + "weather_rain");
  EXPECT_EQ(Level::freeride_weather, game::night_rainy);
  // A new visit starts the choice again from day and clear; pressing nothing keeps the last.
  Open();
  EXPECT_EQ(Level::freeride_weather, game::night_rainy);
  Press("Canvas/Panel_Main/btn_freeride");
  Press("Canvas/Panel_ChooseBus/bar/btn_select");
  Press(sky + "weather_rain");
  EXPECT_EQ(Level::freeride_weather, game::day_rainy);
  // The free ride's third button starts map 0 at once.
  Press("Canvas/Panel_FreeRide/maps/freeride_map2");
  EXPECT_EQ(Level::map, 0);
  EXPECT_EQ(Level::loadGame, 1);
  EXPECT_EQ(Level::free_ride, 1);
  EXPECT_EQ(drivesStarted, 1);
}

TEST_F(MainMenuTest, ControlsRunTheirFirstFlagOnly) {
  game::MainMenu& menu = Open();
  menu.SetPanel(2);
  engine::Object& o = engine.CreateObject("two flags");
  auto& b = o.AddComponent<game::MainMenu_Buttons>();
  b.mainMenu = &menu;
  b.back = true;
  b.stats = true;
  b.OnClick();
  EXPECT_EQ(menu.currentPanel, 0);

  // The screen after the garage follows the mode the last mode button left.
  const struct {
    const char* mode;
    int panel;
  } modes[] = {{"btn_career", 5}, {"btn_freeride", 6}, {"btn_multiplayer", 8}};
  for (const auto& m : modes) {
    menu.SetPanel(0);
    Seconds(1);
    Press(std::string("Canvas/Panel_Main/") + m.mode);
    EXPECT_EQ(menu.currentPanel, 4);
    Press("Canvas/Panel_ChooseBus/bar/btn_select");
    EXPECT_EQ(menu.currentPanel, m.panel) << m.mode;
  }

  // Both ratings mark the game rated and go back.
  for (const char* star : {"btn_rate5", "btn_rate4"}) {
    Level::SetGameRated(0);
    menu.SetPanel(7);
    Seconds(1);
    Press(std::string("Canvas/Panel_Rate/") + star);
    EXPECT_EQ(Level::GetGameRated(), 1);
    EXPECT_EQ(menu.currentPanel, 0);
  }
}

TEST_F(MainMenuTest, KeyboardAloneReachesADrive) {
  game::MainMenu& menu = Open();
  // Enter presses the highlighted button: the career, the garage's bus, the first route.
  Key(engine::KeyCode::Return);
  Seconds(1);
  EXPECT_EQ(menu.currentPanel, 4);
  Key(engine::KeyCode::Return);
  Seconds(1);
  EXPECT_EQ(menu.currentPanel, 5);
  // Down to the map's second route (locked on a fresh profile: nothing), back up, and go.
  Key(engine::KeyCode::DownArrow);
  Key(engine::KeyCode::Return);
  Tick(2);
  EXPECT_EQ(drivesStarted, 0);
  Key(engine::KeyCode::UpArrow);
  Key(engine::KeyCode::Return);
  Tick(2);
  EXPECT_EQ(drivesStarted, 1);
  EXPECT_EQ(Level::map, 0);
  EXPECT_EQ(Level::route, 0);
}

TEST_F(MainMenuTest, PromotionShowsOnceItsPictureArrivesAndAtMostTwiceInAll) {
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE(visit);
    game::MainMenu& menu = Open();
    game::FutureAd& ad = *engine.FindObjectOfType<game::FutureAd>();
    ad.variabila = "promo_bus_game";
    Seconds(1);
    EXPECT_NE(menu.currentPanel, 10);  // no picture yet: nothing, and it keeps looking
    ad.textura = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
    Tick(2);
    if (visit == 2) {  // shown and closed twice already (counter 4): never again
      EXPECT_NE(menu.currentPanel, 10);
      EXPECT_EQ(engine::PlayerPrefs::GetInt("promo_bus_game"), 4);
      break;
    }
    EXPECT_EQ(menu.currentPanel, 10);
    Seconds(1);
    Press("Canvas/Panel_NewGameAdd/btn_close");
    EXPECT_EQ(menu.currentPanel, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("promo_bus_game"), 2 * (visit + 1));
  }
}

TEST_F(MainMenuTest, TruncateCutsTowardsZero) {
  EXPECT_FLOAT_EQ(game::MainMenu::Truncate(2.678, 2), 2.67f);
  EXPECT_FLOAT_EQ(game::MainMenu::Truncate(-2.678, 1), -2.6f);
  EXPECT_FLOAT_EQ(game::MainMenu::Truncate(5.0, 0), 5.0f);
}

TEST_F(MainMenuTest, ARoomMessageStartsAGuestOnItsMapOnceAndOnlyInMultiplayer) {
  game::MainMenu& menu = Open();
  menu.OnMessageReceived("peer", {9});  // not in multiplayer mode: nothing starts
  Tick(2);
  EXPECT_EQ(drivesStarted, 0);
  Level::multiplayer = 1;
  menu.OnMessageReceived("peer", {});  // no map byte: nothing starts
  Tick(2);
  EXPECT_EQ(drivesStarted, 0);
  Level::host = 1;
  menu.OnMessageReceived("peer", {7});
  Tick(2);
  EXPECT_EQ(drivesStarted, 0);  // the host chose the map itself
  Level::host = 0;
  for (const std::uint8_t noRoomContent : {3, 12, 200}) {
    menu.OnMessageReceived("peer", {noRoomContent});
    Tick(2);
    EXPECT_EQ(drivesStarted, 0) << int(noRoomContent);
  }
  menu.OnMessageReceived("peer", {9, 1});
  // A second message before the drive's scene replaces the menu starts nothing more (once the
  // scene has changed, the menu is gone and hears nothing).
  menu.OnMessageReceived("peer", {6});
  Tick(2);
  EXPECT_EQ(Level::map, 9);
  EXPECT_EQ(Level::loadGame, 1);
  EXPECT_EQ(drivesStarted, 1);
}

}  // namespace
