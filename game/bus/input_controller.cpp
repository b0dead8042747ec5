/*
 * Turns press and release events from one touch button into calls on the drive, the bus or its
 * controller, or into a scene change. The role is worked out once from the flag table, and OnPress
 * switches on it. Most roles act at once, but steering only records the hold and Update applies it
 * every frame, which also moves the gear knob. The static flags are shared between all buttons,
 * while role, steering hold and knob state belong to the instance. A missing drive part is logged
 * and that action skipped.
 */
#include "game/bus/input_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/run_state.h"
#include "engine/platform/application.h"
#include "engine/services/services_module.h"
#include "engine/ui/root_space.h"
#include "game/ads/ads_manager.h"
#include "game/bus/camera_control.h"
#include "game/bus/drive_controls.h"
#include "game/bus/gameplay_lookup.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(InputController)

bool InputController::gasPressed = false;
bool InputController::brakePressed = false;
bool InputController::leftPressed = false;
bool InputController::rightPressed = false;
bool InputController::sWheelPressed = false;
bool InputController::gearPressed = false;
bool InputController::blinkerPressed = false;
bool InputController::seatbeltPressed = false;
KB_RUN_STATE(InputController::RestartPressed)

namespace {

constexpr const char* kLoadingScene = "LoadGameplay";

// The gear knob's travel, a world height given in the widget toolkit's root space: it rests
// at 0.2, pushes to 0.25 or 0.15 and comes back, 0.01 per frame.
constexpr float kKnobRest = engine::RootToCanvas(0.2f);
constexpr float kKnobUp = engine::RootToCanvas(0.25f);
constexpr float kKnobDown = engine::RootToCanvas(0.15f);
// The push covers 0.05 in steps of 0.01, so it takes about five frames each way.
constexpr float kKnobStep = engine::RootToCanvas(0.01f);

// Opens a share link of the settings; an unset one is said in the log and opens nothing.
void OpenShareLink(bool firstNetwork) {
  // With no services module the URL stays empty and ends in the same warning as an unset link.
  const engine::ServicesModule* services = engine::CurrentServices();
  const char* entry = firstNetwork ? "shareFirstNetwork" : "shareSecondNetwork";
  const std::string url = !services      ? std::string()
                          : firstNetwork ? services->settings().links.shareFirstNetwork
                                         : services->settings().links.shareSecondNetwork;
  if (url.empty()) {
    engine::Log::Warningf("share: links.{} is not configured in the settings; nothing opened",
                          entry);
    return;
  }
  engine::Application::OpenURL(url);
}

}  // namespace

// Clears the shared flags only; the goLeft and goRight of each button are left as they are.
void InputController::RestartPressed() {
  gasPressed = brakePressed = leftPressed = rightPressed = sWheelPressed = gearPressed =
      blinkerPressed = seatbeltPressed = false;
}

bool InputController::CheckSomethingPressed() {
  return gasPressed || brakePressed || leftPressed || rightPressed || sWheelPressed ||
         gearPressed || blinkerPressed || seatbeltPressed;
}

// A drive given by the scene data is kept, and the search runs only when none is set. Failing to
// find one is logged but does not disable the button, since roles such as sharing work without a
// drive.
void InputController::Awake() {
  role_ = RoleFromFlags();
  if (!main) main = FindSceneGameplay();
  if (!main)
    engine::Log::Errorf(
        "InputController on '{}': no MainGameplay in the scene; the button does "
        "nothing that needs the drive",
        name());
}

// Fetches the drive for one action and logs when it is gone, so callers only need a null test. The
// role text serves the log line alone and does not have to match a flag name.
DriveControls* InputController::Gameplay(const char* role) const {
  DriveControls* gameplay = main.get();
  if (!gameplay)
    engine::Log::Errorf("InputController on '{}' ({}): no MainGameplay, nothing done", name(),
                        role);
  return gameplay;
}

// Goes through Gameplay first, so a missing drive gives one log line and not a second one about
// the controller.
VehicleController* InputController::Controller(const char* role) const {
  DriveControls* gameplay = Gameplay(role);
  if (!gameplay) return nullptr;
  VehicleController* controller = gameplay->Controller();
  if (!controller)
    engine::Log::Errorf("InputController on '{}' ({}): the drive has no bus controller", name(),
                        role);
  return controller;
}

Vehicle* InputController::Bus(const char* role) const {
  DriveControls* gameplay = Gameplay(role);
  if (!gameplay) return nullptr;
  Vehicle* bus = gameplay->Bus();
  if (!bus) engine::Log::Errorf("InputController on '{}' ({}): the drive has no bus", name(), role);
  return bus;
}

// The mark is set on this instance and not cleared here. The roles that leave the scene test it
// before they touch any Level state, so it has to be set by the first event.
void InputController::LoadThroughLoadingScene() {
  // One scene change per button: a press and a release in the same frame must not add the
  // drive's XP or step the route twice.
  leaving_ = true;
  engine().scenes().LoadScene(kLoadingScene);
}

namespace {

// Each role with its flag in the scene data, in the order the flags are read: the first one
// set on a button wins.
struct RoleFlag {
  bool InputController::*flag;
  ButtonRole role;
  std::string_view name;
};
using IC = InputController;
using R = ButtonRole;
// Order decides ties: a button with both accelerate and brake set becomes Accelerate. A flag
// without a row here is not seen by RoleFromFlags, so a new role needs its member, its Reflect
// line and its row.
constexpr RoleFlag kRoleFlags[] = {
    {&IC::accelerate, R::Accelerate, "accelerate"},
    {&IC::brake, R::Brake, "brake"},
    {&IC::steer_left, R::SteerLeft, "steer_left"},
    {&IC::steer_right, R::SteerRight, "steer_right"},
    {&IC::start_engine, R::StartEngine, "start_engine"},
    {&IC::bus_doors, R::BusDoors, "bus_doors"},
    {&IC::gear_drive, R::GearDrive, "gear_drive"},
    {&IC::gear_reverse, R::GearReverse, "gear_reverse"},
    {&IC::gear_up, R::GearUp, "gear_up"},
    {&IC::gear_down, R::GearDown, "gear_down"},
    {&IC::pause, R::Pause, "pause"},
    {&IC::camera, R::Camera, "camera"},
    {&IC::blink_left, R::BlinkLeft, "blink_left"},
    {&IC::blink_right, R::BlinkRight, "blink_right"},
    {&IC::lights_switch, R::LightsSwitch, "lights_switch"},
    {&IC::wipers, R::Wipers, "wipers"},
    {&IC::pause_btn_resume, R::PauseResume, "pause_btn_resume"},
    {&IC::pause_btn_restart, R::PauseRestart, "pause_btn_restart"},
    {&IC::pause_btn_mainmenu, R::PauseMainMenu, "pause_btn_mainmenu"},
    {&IC::options_tilt, R::OptionsTilt, "options_tilt"},
    {&IC::options_buttons, R::OptionsButtons, "options_buttons"},
    {&IC::options_wheels, R::OptionsWheels, "options_wheels"},
    {&IC::tut_skip, R::TutorialSkip, "tut_skip"},
    {&IC::tut_next, R::TutorialNext, "tut_next"},
    {&IC::wf_btn_nextlevel, R::NextLevel, "wf_btn_nextlevel"},
    {&IC::share_google, R::ShareFirst, "share_google"},
    {&IC::share_facebook, R::ShareSecond, "share_facebook"},
    {&IC::pause_more_games, R::PauseMoreGames, "pause_more_games"},
    {&IC::mp_show_players, R::ShowPlayers, "mp_show_players"},
    {&IC::horn, R::Horn, "horn"},
    {&IC::hazards, R::Hazards, "hazards"},
    {&IC::bonusAdsXp, R::BonusXp, "bonusAdsXp"},
    {&IC::passLevel, R::PassLevel, "passLevel"},
    {&IC::seatbelt, R::Seatbelt, "seatbelt"},
};

}  // namespace

// Gives an empty view for None or a role without a row. The views point at string literals, so
// they stay valid after the call.
std::string_view ButtonRoleFlag(ButtonRole role) {
  for (const RoleFlag& r : kRoleFlags)
    if (r.role == role) return r.name;
  return "";
}

// Reads each flag of this instance through the member pointer in the table and stops at the first
// one set.
ButtonRole InputController::RoleFromFlags() const {
  for (const RoleFlag& r : kRoleFlags)
    if (this->*r.flag) return r.role;
  return ButtonRole::None;
}

// Held controls (pedals, steering, horn) use both events, pressing to apply and releasing to undo.
// One-shot roles pick one event, so that a tap does not act twice; roles that change the scene
// take whichever comes first and are then guarded by leaving_.
void InputController::OnPress(bool isDown) {
  const bool press = isDown;
  const bool release = !isDown;
  // A button made in code may get its flag after it woke.
  if (role_ == ButtonRole::None) role_ = RoleFromFlags();

  using R = ButtonRole;
  switch (role_) {
    case R::Accelerate: {
      DriveControls* gameplay = Gameplay("accelerate");
      if (!gameplay) return;
      // Only the press is refused: a release still passes, so the gas goes back to 0 and the
      // shared flag is cleared whatever the state of the drive.
      if (press && !gameplay->Started()) return;  // the drive has not started yet
      if (VehicleController* c = gameplay->Controller()) c->gas = press ? 1.0f : 0.0f;
      gasPressed = press;
      break;
    }
    case R::Brake:
      // Unlike the gas, the brake does not wait for the drive to start. Controller and bus are
      // looked up separately, so the stop lights still follow the pedal if only the controller is
      // missing.
      if (VehicleController* c = Controller("brake")) c->brakeValue = press ? 1.0f : 0.0f;
      if (Vehicle* bus = Bus("brake")) bus->StopLights(press);
      brakePressed = press;
      break;
    case R::SteerLeft:
      // The press just records the hold and Update does the steering; the release centres the
      // wheel once, after which Update no longer writes it.
      goLeft = leftPressed = press;
      if (release)
        if (VehicleController* c = Controller("steer_left")) c->steer = 0;
      break;
    case R::SteerRight:
      goRight = rightPressed = press;
      if (release)
        if (VehicleController* c = Controller("steer_right")) c->steer = 0;
      break;
    case R::StartEngine:
      if (press)
        if (DriveControls* g = Gameplay("start_engine")) g->StartEngine();
      break;
    case R::BusDoors:
      if (press)
        if (Vehicle* bus = Bus("bus_doors")) bus->BusDoors();
      break;
    case R::GearDrive:
    case R::GearReverse:
      if (press)
        if (DriveControls* g = Gameplay("gear")) g->AutoGearSwitch(role_ == R::GearDrive ? 1 : -1);
      gearPressed = press;
      break;
    case R::GearUp:
    case R::GearDown:
      if (press) {
        if (VehicleController* c = Controller("gear"))
          role_ == R::GearUp ? c->ManualUp() : c->ManualDown();
        direction_manual = role_ == R::GearUp ? 1 : -1;
      }
      gearPressed = press;
      break;
    case R::Pause:
      if (press)
        if (DriveControls* g = Gameplay("pause")) g->Pause(true);
      break;
    case R::Camera:
      if (press)
        if (DriveControls* g = Gameplay("camera")) {
          if (CameraControl* cam = g->Camera())
            cam->Next();
          else
            engine::Log::Errorf("InputController on '{}' (camera): no main camera", name());
        }
      break;
    case R::BlinkLeft:
    case R::BlinkRight:
      if (press)
        if (DriveControls* g = Gameplay("blink")) g->TurnSignals(role_ == R::BlinkLeft ? -1 : 1);
      blinkerPressed = press;
      break;
    case R::LightsSwitch:
      // Both drive and bus must be there before the switch is turned, because the phase the bus
      // returns is handed straight to the drive.
      if (press)
        if (DriveControls* g = Gameplay("lights_switch"))
          if (Vehicle* bus = Bus("lights_switch")) g->HeadlightsPhase(bus->HeadlightSwitch());
      break;
    case R::Wipers:
      if (press)
        if (Vehicle* bus = Bus("wipers")) bus->WiperSwitch();
      break;
    case R::PauseResume:
      // Acts on both events, so one tap can call Pause(false) twice.
      if (DriveControls* g = Gameplay("pause_btn_resume")) g->Pause(false);
      break;
    case R::PauseRestart:
      if (leaving_) return;
      Level::loadGame = 1;
      engine::Time::SetTimeScale(1);
      LoadThroughLoadingScene();
      break;
    case R::PauseMainMenu:
      if (leaving_) return;
      // Only multiplayer adds the drive's XP here, and does so before the load is asked for, while
      // the drive can still be read: a total of 1200 with 50 earned becomes 1250. The leaving_
      // test keeps the release from adding the 50 again.
      if (Level::multiplayer)
        if (DriveControls* g = Gameplay("pause_btn_mainmenu"))
          Level::SetTotalXP(Level::GetTotalXP() + g->DriveXp());
      Level::loadGame = 0;
      LoadThroughLoadingScene();
      break;
    case R::OptionsTilt:
    case R::OptionsButtons:
    case R::OptionsWheels:
      if (release) {
        // Tilt is stored as 0, buttons as 1 and wheels as 2. The mode is stored first because
        // DrivingModeSet takes no argument, and it is stored even when there is no drive to tell.
        Level::SetDrivingMode(role_ == R::OptionsTilt ? 0 : role_ == R::OptionsButtons ? 1 : 2);
        if (DriveControls* g = Gameplay("options")) g->DrivingModeSet();
      }
      break;
    case R::TutorialSkip:
    case R::TutorialNext:
      if (release)
        if (DriveControls* g = Gameplay("tutorial")) g->Tutorial(role_ == R::TutorialSkip);
      break;
    case R::NextLevel:
      // Without this test a single tap would step the route on both events, taking route 3 to 5
      // and not 4.
      if (leaving_) return;
      Level::route += 1;
      Level::loadGame = 1;
      LoadThroughLoadingScene();
      break;
    case R::ShareFirst:
    case R::ShareSecond:
      if (release) OpenShareLink(role_ == R::ShareFirst);
      break;
    case R::PauseMoreGames:
      // The cross-promotion button of the pause panel has no action of its own.
      break;
    case R::ShowPlayers:
      if (release)
        if (DriveControls* g = Gameplay("mp_show_players")) g->ShowMultiplayerStats();
      break;
    case R::Horn:
      if (Vehicle* bus = Bus("horn")) bus->Horn(isDown);
      break;
    case R::Hazards:
      if (release)
        if (Vehicle* bus = Bus("hazards")) bus->Hazards();
      break;
    case R::BonusXp:
    case R::PassLevel: {
      AdsManager* ads = AdsManager::Instance();
      if (!ads) return;
      // The button asks on its press and on its release; while the first request's advert is
      // on screen a second would fail to show and cancel the reward the player is watching.
      if (ads->isShowAds) break;
      // The completion runs later, after an advert: the scene may be gone by then.
      const engine::Ref<DriveControls> gameplay = main;
      const bool bonus = role_ == R::BonusXp;
      // The callback captures copies of the reference and the choice, not this, because the button
      // may be destroyed before the advert ends. The reference is resolved again inside, and a
      // refused reward or a vanished drive does nothing.
      ads->ShowReward([gameplay, bonus](bool granted) {
        DriveControls* g = gameplay.get();
        if (!granted || !g) return;
        bonus ? g->OnRewardXpBonus() : g->PassLevelAds();
      });
      break;
    }
    case R::Seatbelt:
    case R::None:
      break;
  }
}

// Steering is written again each frame while held. The drive is tested directly because Controller
// would log an error every frame when it is absent. With both steering buttons held, the one
// updated later in the frame wins.
void InputController::Update() {
  if (role_ == ButtonRole::SteerLeft || role_ == ButtonRole::SteerRight) {
    VehicleController* c = main ? main->Controller() : nullptr;
    if (c) {
      if (goLeft) c->steer = -1;
      if (goRight) c->steer = 1;
    }
  }
  if ((role_ == ButtonRole::GearUp || role_ == ButtonRole::GearDown) && gear_knob) AnimateKnob();
}

// Runs in two phases: direction_manual picks the way out while returning is 0, then returning
// picks the way back. After gear up the knob climbs from 0.2 to 0.25, spends one frame switching
// phase, sinks to 0.2, and one more frame clears both fields, ready for the next press.
void InputController::AnimateKnob() {
  engine::Transform& knob = gear_knob->transform();
  engine::Vec3 p = knob.position();
  const float y = p.y;
  // Each step stops at its limit, so that rounding never leaves the knob off its rest.
  if (returning == 0) {
    if (direction_manual == 1) {
      if (y < kKnobUp)
        p.y = std::min(y + kKnobStep, kKnobUp);
      else
        returning = 1;
    } else if (direction_manual == -1) {
      // Gear down mirrors this: out to 0.15, then back up with returning at -1.
      if (y > kKnobDown)
        p.y = std::max(y - kKnobStep, kKnobDown);
      else
        returning = -1;
    }
  } else if (returning == 1) {
    if (y > kKnobRest)
      p.y = std::max(y - kKnobStep, kKnobRest);
    else
      direction_manual = returning = 0;
  } else {
    if (y < kKnobRest)
      p.y = std::min(y + kKnobStep, kKnobRest);
    else
      direction_manual = returning = 0;
  }
  // An idle knob leaves the height unchanged, so its transform is not written each frame. Clamping
  // lands exactly on the limits, which makes this exact comparison dependable.
  if (p.y != y) knob.SetPosition(p);
}

}  // namespace game
