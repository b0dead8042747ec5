// The running drive: countdown and pause, the hard-brake judge, the passengers' mood, the end
// of the route with what it writes into the profile, the pop-up queue and the turn-signal
// buttons.
#include <optional>
#include <string>
#include <vector>

#include "drive_fixture.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/gameplay/hud_util.h"
#include "game/gameplay/popup.h"
#include "game/gameplay/route.h"

namespace drivetest {
namespace {

using game::Level;
using game::MainGameplay;

// A drive on a hand-driven bus with the HUD items the loop writes.
class LoopTest : public DriveTest {
 protected:
  Object& Item(const std::string& name, bool active = true) {
    Object& o = engine.CreateObject(name);
    o.SetActive(active);
    return o;
  }
  engine::UiLabel& Label(const std::string& name) {
    return Item(name).AddComponent<engine::UiLabel>();
  }

  MainGameplay& Drive() {
    Object& bus = HandDrivenBus();
    Object& route_holder = engine.CreateObject("Route");
    auto& route = route_holder.AddComponent<game::Route>();
    route.stations_time = {30, 40, 50};
    Object& popup_holder = engine.CreateObject("Popup");
    Object& popup_label = engine.CreateObject("PopupLabel", &popup_holder.transform());
    popup_label.SetActive(false);
    auto& label = popup_label.AddComponent<engine::UiLabel>();
    MainGameplay& g = Gameplay(false, [&](MainGameplay& m) {
      m.vehicle = bus.GetComponent<game::Vehicle>();
      m.vController = bus.GetComponent<game::VehicleController>();
      m.route = &route;
      m.val_timer = &Label("val_timer");
      m.val_timer->color = {0.2f, 0.8f, 0.9f, 1};
      m.val_points = &Label("val_points");
      m.wf_title = &Label("wf_title");
      m.wf_xp = &Label("wf_xp");
      m.wf_routes_ontime = &Label("wf_routes_ontime");
      m.pass_happy = &Item("pass_happy");
      m.pass_medium = &Item("pass_medium", false);
      m.pass_sad = &Item("pass_sad", false);
      m.brake_meter = &Item("brake_meter").AddComponent<engine::UiSlider>();
      m.winfail_withnext = &Item("withnext", false);
      m.winfail_withoutnext = &Item("withoutnext", false);
      m.btn_BonusXP = &Item("bonus", false);
      auto& p = popup_holder.AddComponent<game::Popup>();
      p.main = &m;
      p.popup = &label;
      m.popup = &p;
    });
    return g;
  }

  engine::PreferenceStore& Prefs() { return *engine.GetModule<engine::PreferenceStore>(); }
};

TEST(Countdown, ReadsMinutesAndSecondsWithASignForLateness) {
  const std::vector<std::pair<int, std::string>> cases = {
      {-75, "-01:15"}, {5, "00:05"},  {6000, "100:00"}, {0, "00:00"},
      {-1, "-00:01"},  {59, "00:59"}, {60, "01:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(MainGameplay::FormatCountdown(seconds), text);
}

TEST_F(LoopTest, CountdownTicksOnceASecondTurnsRedWhenLateAndStandsStillWhilePaused) {
  MainGameplay& g = Drive();
  g.sec_to_next_stop = 2;
  Run(1.1);
  EXPECT_EQ(g.val_timer->text, "00:01");
  EXPECT_EQ(g.val_timer->color, engine::Color(0.2f, 0.8f, 0.9f, 1));
  Run(2.0);
  EXPECT_EQ(g.sec_to_next_stop, -1);
  EXPECT_EQ(g.val_timer->text, "-00:01");
  EXPECT_EQ(g.val_timer->color, g.popup->red);

  g.Pause(true);
  EXPECT_TRUE(MainGameplay::paused);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  Run(5.0);
  EXPECT_EQ(g.sec_to_next_stop, -1);
  g.Pause(false);
  EXPECT_FALSE(MainGameplay::paused);
  Run(2.0);
  EXPECT_EQ(g.sec_to_next_stop, -3);
}

TEST_F(LoopTest, FreeRideAndMultiplayerHaveNoCountdownAndMultiplayerNeverFailsOnXp) {
  for (const bool multiplayer : {false, true}) {
    SCOPED_TRACE(multiplayer ? "multiplayer" : "free ride");
    Level::free_ride = multiplayer ? 0 : 1;
    Level::multiplayer = multiplayer ? 1 : 0;
    MainGameplay& g = Drive();
    g.xp_points = -600;
    Run(3.0);
    EXPECT_EQ(g.sec_to_next_stop, 60);
    EXPECT_EQ(g.win_or_fail, !multiplayer);
    engine.DestroyImmediate(g.object());
  }
}

TEST_F(LoopTest, OneHardBrakeCostsThirtyOnceAndTheJudgeRearmsBelowHalf) {
  MainGameplay& g = Drive();
  g.vController->vehicleSpeed = 40;
  g.vController->brakeValue = 1;
  Run(3.0);  // nobody aboard: the meter moves, nobody judges
  EXPECT_GT(g.brake_meter->value, 0.75f);
  EXPECT_EQ(g.xp_points, 0);

  g.vehicle->passengers_onboard = 1;
  Run(1.0 / 60);
  EXPECT_EQ(g.xp_points, -30);
  EXPECT_EQ(g.tot_mistakes, 1);
  EXPECT_EQ(g.popup->popup->text, "Hard Brake\n-30 XP");
  Run(5.0);
  EXPECT_EQ(g.xp_points, -30) << "held on: still one penalty";

  g.vController->brakeValue = 0;
  Run(1.0, [&] { return g.brake_meter->value < 0.5f; });
  Run(1.0 / 60);
  EXPECT_EQ(g.brakeFault, 0);
  g.vController->brakeValue = 1;
  Run(3.0);
  EXPECT_EQ(g.xp_points, -60);
}

TEST_F(LoopTest, BadActionWithNobodyAboardWaitsForTheFirstPassenger) {
  MainGameplay& g = Drive();
  g.Crash();
  EXPECT_EQ(g.xp_points, -50);
  Run(2.0);
  EXPECT_TRUE(g.bad_action);
  EXPECT_TRUE(g.pass_happy->activeSelf());

  g.vehicle->passengers_onboard = 1;
  Run(1.0 / 60);
  EXPECT_FALSE(g.bad_action);
  EXPECT_EQ(g.emoticon_state, 1);
  EXPECT_FALSE(g.pass_happy->activeSelf());
  EXPECT_TRUE(g.pass_medium->activeSelf());
  EXPECT_FALSE(g.pass_sad->activeSelf());
  Run(16.0);
  EXPECT_EQ(g.emoticon_state, 0) << "calm again after 15 seconds";
  EXPECT_TRUE(g.pass_happy->activeSelf());
}

TEST_F(LoopTest, OnlyTheFirstEndOfTheDriveCounts) {
  MainGameplay& g = Drive();
  Prefs().SetInt("xppoints", 100);
  g.playtime = 7;
  g.xp_points = 40;
  g.WinFail(false, "BUSTED!");
  g.WinFail(true, "ROUTE COMPLETE!");
  g.WinFail(false, "");
  EXPECT_EQ(g.wf_title->text, "BUSTED!");
  EXPECT_EQ(g.wf_title->color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(g.xp_points, 40);
  EXPECT_EQ(Level::GetTotalXP(), 100) << "a fail adds no XP";
  EXPECT_EQ(Level::GetTotalTime(), 7) << "written once";
  EXPECT_EQ(Level::GetRoutesInfo(0, 0), 0);
}

TEST_F(LoopTest, WinningWritesXpAndRouteStatesThenTheBonusPaysAgain) {
  struct Case {
    bool last_route;
    int next_before, next_after;
  };
  for (const Case& c : {Case{false, 0, 1}, Case{false, 2, 2}, Case{true, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.last_route) + " " + std::to_string(c.next_before));
    Level::map = 2;
    Level::route = 1;
    Level::bonusXp = 3;
    Prefs().SetInt("xppoints", 100);
    Prefs().SetInt("routesinfo22", c.next_before);
    MainGameplay& g = Drive();
    g.route->last_route_on_map = c.last_route;
    g.xp_points = 200;
    g.tot_routes_on_time = 2;
    g.WinFail(true, "");
    EXPECT_EQ(Level::GetTotalXP(), 100 + 1200);
    EXPECT_EQ(Level::GetRoutesInfo(2, 1), 2);
    EXPECT_EQ(Level::GetRoutesInfo(2, 2), c.next_after);
    EXPECT_EQ(g.wf_title->text, "ROUTE COMPLETE!");
    EXPECT_EQ(g.wf_xp->text, "1200");
    EXPECT_EQ(g.wf_routes_ontime->text, "2 of 3");
    EXPECT_TRUE(g.btn_BonusXP->activeSelf());

    Run(4.8);
    EXPECT_FALSE(g.winfail_withnext->activeSelf()) << "the panel waits five seconds";
    Run(0.4);
    EXPECT_EQ(g.winfail_withnext->activeSelf(), !c.last_route);
    EXPECT_EQ(g.winfail_withoutnext->activeSelf(), c.last_route);

    g.OnRewardXpBonus();
    EXPECT_EQ(Level::GetTotalXP(), 100 + 1200 + 3 * 1200);
    EXPECT_EQ(g.wf_xp->text, "3600");
    EXPECT_FALSE(g.btn_BonusXP->activeSelf());
    engine.DestroyImmediate(g.object());
  }
}

TEST_F(LoopTest, FailingAtMinusFiveHundredThenPassingByAdvertCompletesTheRoute) {
  Level::map = 1;
  Level::route = 4;
  Prefs().SetInt("xppoints", 1000);
  MainGameplay& g = Drive();
  g.route->last_route_on_map = true;
  g.xp_points = -500;
  Run(1.0 / 60);
  ASSERT_TRUE(g.win_or_fail);
  EXPECT_EQ(g.wf_title->text, "ROUTE FAIL!");
  EXPECT_EQ(Level::GetTotalXP(), 1000);

  Run(6.0);
  ASSERT_TRUE(g.winfail_withoutnext->activeSelf());
  g.PassLevelAds();
  EXPECT_FALSE(g.winfail_withoutnext->activeSelf());
  EXPECT_EQ(g.wf_title->text, "ROUTE COMPLETE!");
  EXPECT_EQ(Level::GetTotalXP(), 500) << "the failed drive's XP, negative as it is";
  EXPECT_EQ(Level::GetRoutesInfo(1, 4), 2);
  EXPECT_FALSE(g.wf_routes_ontime->object().activeSelf());
  Run(5.5);
  EXPECT_TRUE(g.winfail_withoutnext->activeSelf()) << "last route: no next route offered";
  EXPECT_FALSE(g.winfail_withnext->activeSelf());
}

TEST_F(LoopTest, ThreeRedPopupsCountThreeMistakesAndShowTheFirstAndTheLast) {
  MainGameplay& g = Drive();
  game::Popup& p = *g.popup;
  p.Go("A", 0);
  p.Go("B", 0);
  p.Go("C", 0);
  EXPECT_EQ(g.tot_mistakes, 3);
  std::vector<std::string> shown;
  bool was_on = false;
  for (int frame = 0; frame < 60 * 10; ++frame) {
    const bool on = p.popup->object().activeSelf();
    if (on && (!was_on || shown.back() != p.popup->text)) shown.push_back(p.popup->text);
    was_on = on;
    engine.Tick(1.0 / 60);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"A", "C"}));
  EXPECT_FALSE(p.popup->object().activeSelf());
  EXPECT_EQ(p.popup->color, p.red);
}

TEST_F(LoopTest, ScoringEventsWriteTheirPopupAndXp) {
  MainGameplay& g = Drive();
  g.PopupXP("RED TRAFFIC LIGHT!", 0, -50);
  EXPECT_EQ(g.popup->popup->text, "RED TRAFFIC LIGHT!\n-50 XP");
  g.sec_to_next_stop = -1;
  g.BusStop(false);
  EXPECT_EQ(g.popup->next_msg, "Bus Stop\n100 XP");
  g.sec_to_next_stop = 0;
  g.BusStop(false);
  EXPECT_EQ(g.popup->next_msg, "Bus Stop\n250 XP");
  g.PopupXP("GREEN TRAFFIC LIGHT!", 1, 50);
  EXPECT_EQ(g.popup->next_msg, "GREEN TRAFFIC LIGHT!\n+50 XP");
  EXPECT_EQ(g.xp_points, -50 + 100 + 250 + 50);
  EXPECT_EQ(g.tot_mistakes, 1);
}

TEST(TurnSignalButtons, ToggleTable) {
  struct Case {
    int dir;
    bool left, right;
    std::optional<int> request;
  };
  const std::vector<Case> cases = {
      {-1, false, false, -1}, {1, false, false, 1},   // start the pressed side
      {-1, true, false, 0},   {1, false, true, 0},    // the running side again: off
      {1, true, false, 1},    {-1, false, true, -1},  // the other side takes over
      {-1, true, true, 0},    {1, true, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::hud::TurnSignalRequest(c.dir, c.left, c.right), c.request)
        << c.dir << " " << c.left << c.right;
}

}  // namespace
}  // namespace drivetest
