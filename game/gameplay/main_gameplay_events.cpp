// What the bus, the police and the driver input report to the drive: stops, crashes,
// traffic-light pop-ups, the end of the route and its rewards, pause, the tutorial pages and
// the engine start.
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/label.h"
#include "game/ads/ads_manager.h"
#include "game/bus/cam_mouse_orbit.h"
#include "game/bus/camera_control.h"
#include "game/bus/touch_steering_wheel.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/gameplay/hud_util.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/popup.h"
#include "game/gameplay/route.h"
#include "game/multiplayer/multiplayer_main.h"
#include "game/profile/level.h"
#include "game/telemetry/analytics_logger.h"

namespace game {
namespace {

float Now() {
  return static_cast<float>(engine::Time::time());
}

template <class F>
void Analytics(F&& f) {
  if (AnalyticsLogger* a = AnalyticsLogger::Instance()) f(*a);
}

}  // namespace

void MainGameplay::RaisePopup(const std::string& msg, int col) {
  if (Popup* p = popup.get()) {
    p->Go(msg, col);
  } else if (col == 0) {
    CountMistake();
  }
}

void MainGameplay::BusStop(bool on) {
  VehicleController* vc = vController.get();
  CameraControl* cam = main_camera.get();
  const engine::Ref<engine::Object> stop_view = vehicle ? vehicle->stop_cam_pos : nullptr;
  if (on) {
    HideMainPanels(false);
    if (steering_wheel) steering_wheel->visible = false;
    if (cam) cam->BusStopCam(true, stop_view);
    if (vc) {
      vc->handbrakeInput = 1;
      vc->gas = 0;
      vc->brakeValue = 1;
    }
    hud::Show(Panel_Doors, false);
    SetDoorsFace(false);
    return;
  }
  SetLetterbox(false);
  HideMainPanels(true);
  hud::Show(Panel_Doors, false);
  if (cam) cam->BusStopCam(false, stop_view);
  if (vc) {
    vc->handbrakeInput = 0;
    vc->brakeValue = 0;
    vc->gas = 0;
  }
  // Still the countdown of the leg just finished: the bus loads the next one afterwards.
  const int award = AwardStop(sec_to_next_stop);
  RaisePopup("Bus Stop\n" + std::to_string(award) + " XP", 1);
  hud::Play(sound_popup_green);
}

void MainGameplay::Crash() {
  RaisePopup("Crash!\n" + std::to_string(kCrashXp) + " XP", 0);
  xp_points += kCrashXp;
}

void MainGameplay::PlayScarySounds() {
  if (sounds_scary.empty()) return;
  const int i = engine::Random::Range(0, static_cast<int>(sounds_scary.size()));
  hud::Play(sounds_scary[static_cast<size_t>(i)]);
}

void MainGameplay::PopupXP(const std::string& msg, int col, int xps) {
  const std::string amount = (xps >= 1 ? "\n+" : "\n") + std::to_string(xps) + " XP";
  RaisePopup(msg + amount, col);
  hud::Play(xps < 1 ? sound_popup_red : sound_popup_green);
  xp_points += xps;
}

void MainGameplay::PenaliseHardBrake() {
  PlayScarySounds();
  if (CameraControl* cam = main_camera.get())
    if (CamMouseOrbit* orbit = cam->m_scrMouseOrbit.get()) orbit->shake = 0.1f;
  RaisePopup("Hard Brake\n" + std::to_string(kHardBrakeXp) + " XP", 0);
  hud::Play(sound_popup_red);
}

void MainGameplay::WinFail(bool win, const std::string& msg) {
  if (win_or_fail) return;
  if (VehicleController* vc = vController.get()) {
    vc->gas = 0;
    vc->brakeValue = 1;
  }
  win_or_fail = true;
  HideMainPanels(false);
  // No next stop to count down to; the countdown would show through the end panel.
  hud::Show(timer_single_player, false);
  hud::Show(Panel_WinFail, true);
  if (steering_wheel) steering_wheel->visible = false;
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstial({});

  // The drive's results are saved together: a game killed here keeps all of them or none, so
  // a route never shows done without the XP its drive earned.
  engine::PrefsTransaction results;
  // The bus measures metres; the profile keeps kilometres.
  const float metres = vehicle ? vehicle->distance : 0.0f;
  Level::SetTotalDistance(Level::GetTotalDistance() + metres * 0.001f);
  Level::SetTotalTime(Level::GetTotalTime() + playtime);

  if (!win) {
    if (panel_routine_) StopRoutine(panel_routine_);
    panel_routine_ = StartRoutine(DelayedPanel(false));
    hud::SetColor(wf_title, engine::Color{1, 0, 0, 1});
    hud::Show(container_win, false);
    hud::Show(container_fail, true);
    hud::SetText(wf_title, msg.empty() ? "ROUTE FAIL!" : msg);
    hud::Show(btn_PassLevel, true);
    Analytics([](AnalyticsLogger& a) { a.LevelFail(); });
    return;
  }
  std::string bonus = "x";
  bonus += std::to_string(Level::bonusXp.load());
  bonus += " XP";
  hud::SetText(txtBonusXP, bonus);
  hud::Play(sound_level_complete);
  xp_points += kRouteCompleteXp;
  CompleteRoute();
  const int legs = route ? static_cast<int>(route->stations_time.size()) : 0;
  SetEndFigures(tot_mistakes, tot_passengers, tot_routes_on_time, legs, xp_points);
  Level::SetTotalXP(Level::GetTotalXP() + xp_points);
  hud::SetText(wf_title, msg.empty() ? "ROUTE COMPLETE!" : msg);
  hud::Show(btn_BonusXP, true);
  Analytics([](AnalyticsLogger& a) { a.LevelSuccess(); });
}

void MainGameplay::CompleteRoute() {
  Level::SetRoutesInfo(Level::map, Level::route, 2);
  // Without a route record there is nothing known to follow, so no next route is offered.
  const bool last = !route || route->last_route_on_map;
  if (panel_routine_) StopRoutine(panel_routine_);
  panel_routine_ = StartRoutine(DelayedPanel(!last));
  if (!last && Level::GetRoutesInfo(Level::map, Level::route + 1) == 0)
    Level::SetRoutesInfo(Level::map, Level::route + 1, 1);
}

engine::Routine MainGameplay::DelayedPanel(bool with_next) {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowMREC();
  co_await engine::WaitSeconds{5};
  hud::Show(with_next ? winfail_withnext : winfail_withoutnext, true);
  panel_routine_ = 0;
}

void MainGameplay::OnRewardXpBonus() {
  const int bonus = xp_points * Level::bonusXp.load();
  Level::SetTotalXP(Level::GetTotalXP() + bonus);
  hud::SetText(wf_xp, std::to_string(bonus));
  hud::Show(btn_BonusXP, false);
  Analytics([](AnalyticsLogger& a) { a.LevelGetBonus(); });
}

void MainGameplay::PassLevelAds() {
  hud::Show(winfail_withoutnext, false);
  hud::SetText(wf_title, "ROUTE COMPLETE!");
  hud::Play(sound_level_complete);
  engine::PrefsTransaction results;  // the route's state and the XP, together
  CompleteRoute();
  hud::Show(wf_mistakes, false);
  hud::Show(wf_tot_passengers, false);
  hud::Show(wf_routes_ontime, false);
  hud::SetText(wf_xp, std::to_string(xp_points));
  Level::SetTotalXP(Level::GetTotalXP() + xp_points);  // may be negative after a fail
  Analytics([](AnalyticsLogger& a) { a.LevelSuccessAds(); });
}

MainGameplay::PausedView MainGameplay::PausedView::Capture(const MainGameplay& g) {
  PausedView view;
  for (const ObjRef& panel :
       {g.Panel_Dashboard, g.Panel_Left, g.Panel_Right, g.Panel_Doors, g.btn_steer_left,
        g.btn_steer_right, g.automatic_gearbox, g.manual_gearbox})
    if (const engine::Object* o = panel.get()) view.shown.emplace_back(panel, o->activeSelf());
  if (const TouchSteeringWheel* wheel = g.steering_wheel.get()) view.wheel_visible = wheel->visible;
  view.reverse = g.gear_reverse;
  return view;
}

void MainGameplay::PausedView::Restore(MainGameplay& g) const {
  for (const auto& [panel, was_shown] : shown) hud::Show(panel, was_shown);
  if (TouchSteeringWheel* wheel = g.steering_wheel.get()) wheel->visible = wheel_visible;
  if (reverse) g.AutoGearSwitch(-1);
}

void MainGameplay::Pause(bool on) {
  // The resume button answers its press and its release; only the first resumes, or the
  // second would bring back panels the pause had not hidden.
  if (!on && !paused) return;
  paused = on;
  if (on) {
    // What was on screen comes back as it was: the doors button mid-boarding, the tutorial
    // or the steering choice over a hidden dashboard, reverse on the automatic gearbox.
    if (!paused_view_) paused_view_ = PausedView::Capture(*this);
    engine::Time::SetTimeScale(0);
    engine::AudioListener::SetVolume(0);
    HideMainPanels(false);
    hud::Show(Panel_Pause, true);
    if (steering_wheel) steering_wheel->visible = false;
    return;
  }
  hud::Show(Panel_Pause, false);
  engine::Time::SetTimeScale(1);
  engine::AudioListener::SetVolume(1);
  if (paused_view_) {
    paused_view_->Restore(*this);
    paused_view_.reset();
  } else {
    HideMainPanels(true);
    SetGUISteering();
  }
}

void MainGameplay::Tutorial(bool close_tutorial) {
  if (close_tutorial) {
    hud::Show(Panel_Tutorial, false);
    HideMainPanels(true);
    return;
  }
  if (tut_page_index >= 0 && tut_page_index <= 2) {
    const auto page = static_cast<size_t>(tut_page_index);
    if (page < tutorial_pages.size()) hud::Show(tutorial_pages[page], false);
    if (page + 1 < tutorial_pages.size()) hud::Show(tutorial_pages[page + 1], true);
  }
  ++tut_page_index;
}

void MainGameplay::ShowMultiplayerStats() {
  if (hud::Shown(panel_mp_stats)) {
    hud::Show(panel_mp_stats, false);
    return;
  }
  if (MultiplayerMain* m = mp_main.get()) m->RefreshStats();
  hud::Show(panel_mp_stats, true);
}

void MainGameplay::StartEngine() {
  if (vehicle) hud::Play(vehicle->start_engine);
  engine_last_update = Now();
  ignited_engine = true;
  if (VehicleController* vc = vController.get()) vc->handbrakeValue = 0;
}

}  // namespace game
