#pragma once
// The component on every touch button of the gameplay screen. One class serves all buttons:
// each instance has exactly one role flag set in the scene, and the UI toolkit calls OnPress
// on press (true) and release (false). The keyboard and gamepad press the same buttons (the
// button's key and gamepadButton), so every control takes one path.
//
// Also keeps the process-wide "something is held" flags the look-around cameras consult, and
// animates the manual gearbox's knob.
#include <cstdint>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_events.h"
#include "game/bus/button_role.h"

namespace engine {
class Object;
}

namespace game {

class DriveControls;
class Vehicle;
class VehicleController;

class InputController : public engine::Component, public engine::UiEventHandler {
 public:
  // The gameplay controller; from data ({"extern": "Main"}) or found at creation.
  engine::Ref<DriveControls> main;

  // Role flags (scene data): the first one set, in this order, decides what the button does;
  // the button works it out into `role()` when it loads.
  bool accelerate = false, brake = false, steer_left = false, steer_right = false,
       start_engine = false, bus_doors = false, gear_drive = false, gear_reverse = false,
       gear_up = false, gear_down = false, pause = false, camera = false, blink_left = false,
       blink_right = false, lights_switch = false, wipers = false, pause_btn_resume = false,
       pause_btn_restart = false, pause_btn_mainmenu = false, options_tilt = false,
       options_buttons = false, options_wheels = false, tut_skip = false, tut_next = false,
       wf_btn_nextlevel = false, share_google = false, share_facebook = false,
       pause_more_games = false, mp_show_players = false, horn = false, hazards = false,
       bonusAdsXp = false, passLevel = false, seatbelt = false;

  bool goLeft = false, goRight = false;  // a steering button is held (run time)
  engine::Ref<engine::Object> gear_knob;
  std::int32_t direction_manual = 0;  // 1 after gear up, -1 after gear down
  std::int32_t returning = 0;         // 1 returning down, -1 returning up

  // Shared by every button, and surviving scene changes; cleared at the start of a drive and
  // of every run of the engine.
  static bool gasPressed, brakePressed, leftPressed, rightPressed, sWheelPressed, gearPressed,
      blinkerPressed, seatbeltPressed;

  // This button's role, from its flags; None when no flag is set.
  ButtonRole role() const { return role_; }
  ButtonRole RoleFromFlags() const;

  static void RestartPressed();
  static bool CheckSomethingPressed();

  void OnPress(bool isDown) override;
  void Awake() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("main", &InputController::main);
    f.Field("accelerate", &InputController::accelerate);
    f.Field("brake", &InputController::brake);
    f.Field("steer_left", &InputController::steer_left);
    f.Field("steer_right", &InputController::steer_right);
    f.Field("start_engine", &InputController::start_engine);
    f.Field("bus_doors", &InputController::bus_doors);
    f.Field("gear_drive", &InputController::gear_drive);
    f.Field("gear_reverse", &InputController::gear_reverse);
    f.Field("gear_up", &InputController::gear_up);
    f.Field("gear_down", &InputController::gear_down);
    f.Field("pause", &InputController::pause);
    f.Field("camera", &InputController::camera);
    f.Field("blink_left", &InputController::blink_left);
    f.Field("blink_right", &InputController::blink_right);
    f.Field("lights_switch", &InputController::lights_switch);
    f.Field("wipers", &InputController::wipers);
    f.Field("pause_btn_resume", &InputController::pause_btn_resume);
    f.Field("pause_btn_restart", &InputController::pause_btn_restart);
    f.Field("pause_btn_mainmenu", &InputController::pause_btn_mainmenu);
    f.Field("options_tilt", &InputController::options_tilt);
    f.Field("options_buttons", &InputController::options_buttons);
    f.Field("options_wheels", &InputController::options_wheels);
    f.Field("tut_skip", &InputController::tut_skip);
    f.Field("tut_next", &InputController::tut_next);
    f.Field("wf_btn_nextlevel", &InputController::wf_btn_nextlevel);
    f.Field("share_google", &InputController::share_google);
    f.Field("share_facebook", &InputController::share_facebook);
    f.Field("pause_more_games", &InputController::pause_more_games);
    f.Field("mp_show_players", &InputController::mp_show_players);
    f.Field("horn", &InputController::horn);
    f.Field("hazards", &InputController::hazards);
    f.Field("bonusAdsXp", &InputController::bonusAdsXp);
    f.Field("passLevel", &InputController::passLevel);
    f.Field("seatbelt", &InputController::seatbelt);
    f.Field("gear_knob", &InputController::gear_knob);
  }

 private:
  // The drive's parts a role needs; null (with an error line naming the button) when absent.
  DriveControls* Gameplay(const char* role) const;
  VehicleController* Controller(const char* role) const;
  Vehicle* Bus(const char* role) const;
  void LoadThroughLoadingScene();
  void AnimateKnob();

  bool leaving_ = false;  // this button has asked for a scene change
  ButtonRole role_ = ButtonRole::None;
};

}  // namespace game
