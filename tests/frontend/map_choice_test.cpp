// The career's map carousel and route list, and the driving options of the menu.
#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "game/frontend/map_chooser.h"
#include "game/frontend/menu_route.h"
#include "game/profile/level.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using game::Level;
using kbtest::MenuFixture;

const std::string kPanel = "Canvas/Panel_MapChooser";

// Both numbers are zero-based indexes, the route's counted within its map: Route(3, 0) gives
// "Canvas/Panel_MapChooser/maps/map3/routes/route0".
std::string Route(int map, int route) {
  return kPanel + "/maps/map" + std::to_string(map) + "/routes/route" + std::to_string(route);
}

class MapChoiceTest : public MenuFixture {
 protected:
  // Gets to the chooser by taps, main menu first and then the bus choice, as a player would.
  // `before` is handed to Open, which runs it ahead of the scene load, so profile values written
  // there are already stored when the menu starts.
  game::MapChooser& Maps(const std::function<void()>& before = {}) {
    Open(before);
    Press("Canvas/Panel_Main/btn_career");
    Press("Canvas/Panel_ChooseBus/bar/btn_select");
    return *At(kPanel).GetComponent<game::MapChooser>();
  }
};

TEST_F(MapChoiceTest, CarouselWrapsBothWaysAndSetsTheDrivesMap) {
  game::MapChooser& maps = Maps();
  // Thirteen maps have the indexes 0 to 12, which is where the 12 in the wrap below comes from.
  EXPECT_EQ(maps.maps.size(), 13u);
  EXPECT_TRUE(At(kPanel + "/maps/map0").activeSelf());
  // Going back from map 0 wraps to 13 - 1 = 12, and going forward from 12 returns to 0. Level::map
  // has to follow currMap at each step, before a route is pressed.
  Press(kPanel + "/btn_prev_map");
  EXPECT_EQ(maps.currMap, 12);
  EXPECT_EQ(Level::map, 12);
  EXPECT_TRUE(At(kPanel + "/maps/map12").activeSelf());
  EXPECT_FALSE(At(kPanel + "/maps/map0").activeSelf());
  Press(kPanel + "/btn_next_map");
  EXPECT_EQ(maps.currMap, 0);
  EXPECT_EQ(Level::map, 0);
}

TEST_F(MapChoiceTest, BadgesShowTheRoutesStatesAndLockedRoutesDoNothing) {
  Maps([] {
    // The third argument is the stored state: 2 shows the "done" badge and 1 the "unlocked" one.
    // Routes 0 and 3 are left unwritten, yet route 0 must be playable and route 3 locked.
    Level::SetRoutesInfo(0, 1, 2);
    Level::SetRoutesInfo(0, 2, 1);
  });
  const struct {
    int route;
    const char* shown;
    bool canPlay;
  } rows[] = {
      {0, "unlocked", true}, {1, "done", true}, {2, "unlocked", true}, {3, "locked", false}};
  for (const auto& r : rows) {
    for (const char* badge : {"locked", "unlocked", "done"})
      EXPECT_EQ(At(Route(0, r.route) + "/" + badge).activeSelf(), std::string(badge) == r.shown)
          << "route " << r.route << " " << badge;
    EXPECT_EQ(At(Route(0, r.route)).GetComponent<game::MenuRoute>()->can_play, r.canPlay);
  }
  // 7 is a marker outside the table: if the tap on locked route 3 wrote its own number,
  // Level::route would read 3.
  Level::route = 7;
  Press(Route(0, 3));
  Tick(2);
  EXPECT_EQ(Level::route, 7);
  EXPECT_EQ(drivesStarted, 0);
}

TEST_F(MapChoiceTest, ARouteStartsOnItsOwnMapWhateverARoomButtonWrote) {
  game::MainMenu& menu = Open();
  // Multiplayer: the room's map is recorded and nothing starts; then the player goes back.
  Press("Canvas/Panel_Main/btn_multiplayer");
  Press("Canvas/Panel_ChooseBus/bar/btn_select");
  Press("Canvas/Panel_Multiplayer/btn_host");
  Press("Canvas/Panel_Multiplayer2/btn_mp_map3");
  // The button's name ends in 3 but the map it records is 6, so this leftover can be told apart
  // from the map 3 chosen in the career below.
  EXPECT_EQ(Level::map, 6);
  EXPECT_EQ(Level::host, 1);
  EXPECT_EQ(drivesStarted, 0);
  while (menu.currentPanel != 0) {
    Key(engine::KeyCode::Escape);
    Seconds(1);
  }
  Press("Canvas/Panel_Main/btn_career");
  Press("Canvas/Panel_ChooseBus/bar/btn_select");
  // Three steps take the carousel from 0 to 3, which also requires that it did not start from the
  // 6 left in Level::map.
  for (int i = 0; i < 3; ++i) Press(kPanel + "/btn_next_map");
  Press(Route(3, 0));
  Tick(2);
  // The route must replace the room's 6 with its own map and clear the multiplayer flag.
  EXPECT_EQ(Level::map, 3);
  EXPECT_EQ(Level::route, 0);
  EXPECT_EQ(Level::multiplayer, 0);
  EXPECT_EQ(Level::loadGame, 1);
  EXPECT_EQ(drivesStarted, 1);
}

class OptionsTest : public MenuFixture {
 protected:
  // Needs the menu to be open already, so Open comes first in a test.
  void Show() { Press("Canvas/Panel_Left/btn_settings"); }
  std::string Row(const std::string& row) { return "Canvas/Panel_Options/box/" + row; }
  bool Shown(const std::string& path) { return At(path).activeSelf(); }
};

TEST_F(OptionsTest, OpenOnTheStoredValuesAndTheArrowsStepThem) {
  Open();
  Show();
  // After the first menu start: tilt, km/h, automatic, engine on, sensitivity 1 (slider 0.5).
  EXPECT_TRUE(Shown(Row("row_steering/steering_tilt")));
  EXPECT_FALSE(Shown(Row("row_steering/steering_buttons")));
  EXPECT_EQ(Text(Row("row_speed/value")), "KMH");
  EXPECT_EQ(Text(Row("row_gear/value")), "AUTO");
  EXPECT_TRUE(Shown(Row("row_engine/btn_engine/on")));
  EXPECT_FALSE(Shown(Row("row_engine/btn_engine/off")));
  EXPECT_FLOAT_EQ(At(Row("row_sensitivity/slider")).GetComponent<engine::UiSlider>()->value, 0.5f);

  // From the stored mode 0, the right arrow goes 1, 2 and back to 0; the left arrow then wraps at
  // once to 2 and comes down through 1 to 0.
  const int order[] = {1, 2, 0};
  for (int mode : order) {
    Press(Row("row_steering/btn_right"));
    EXPECT_EQ(Level::GetDrivingMode(), mode);
  }
  const int back[] = {2, 1, 0};
  for (int mode : back) {
    Press(Row("row_steering/btn_left"));
    EXPECT_EQ(Level::GetDrivingMode(), mode);
  }
  EXPECT_TRUE(Shown(Row("row_steering/steering_tilt")));
  // Either arrow flips the unit and the gearbox.
  Press(Row("row_speed/btn_left"));
  // 0 is km/h and 1 is mph. The same arrow pressed twice gives 0, 1, 0, so it flips between two
  // values and does not stop at an end.
  EXPECT_EQ(Level::GetSpeed(), 1);
  EXPECT_EQ(Text(Row("row_speed/value")), "MPH");
  Press(Row("row_speed/btn_left"));
  EXPECT_EQ(Level::GetSpeed(), 0);
  Press(Row("row_gear/btn_right"));
  EXPECT_EQ(Level::GetGear(), 1);
  EXPECT_EQ(Text(Row("row_gear/value")), "MANUAL");
  Press(Row("row_engine/btn_engine"));
  EXPECT_EQ(Level::GetAutoStartEngine(), 0);
  EXPECT_TRUE(Shown(Row("row_engine/btn_engine/off")));
  Press(Row("btn_close"));
  EXPECT_FALSE(Shown("Canvas/Panel_Options"));
}

}  // namespace
