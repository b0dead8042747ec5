#include "game/bus/input_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/platform/application.h"
#include "engine/services/services_module.h"
#include "engine/ui/root_space.h"
#include "game/ads/ads_manager.h"
#include "game/bus/camera_control.h"
#include "game/bus/gameplay_lookup.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/profile/level.h"
#include "game/gameplay/main_gameplay.h"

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

namespace {

constexpr const char* kLoadingScene = "LoadGameplay";

// The gear knob's travel, a world height given in the widget toolkit's root space: it rests
// at 0.2, pushes to 0.25 or 0.15 and comes back, 0.01 per frame.
constexpr float kKnobRest = engine::RootToCanvas(0.2f);
constexpr float kKnobUp = engine::RootToCanvas(0.25f);
constexpr float kKnobDown = engine::RootToCanvas(0.15f);
constexpr float kKnobStep = engine::RootToCanvas(0.01f);

// Opens a share link of the settings; an unset one is said in the log and opens nothing.
void OpenShareLink(bool firstNetwork) {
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

void InputController::RestartPressed() {
  gasPressed = brakePressed = leftPressed = rightPressed = sWheelPressed = gearPressed =
      blinkerPressed = seatbeltPressed = false;
}

bool InputController::CheckSomethingPressed() {
  return gasPressed || brakePressed || leftPressed || rightPressed || sWheelPressed ||
         gearPressed || blinkerPressed || seatbeltPressed;
}

void InputController::Awake() {
  if (!main) main = FindSceneGameplay();
  if (!main)
    engine::Log::Errorf(
        "InputController on '{}': no MainGameplay in the scene; the button does "
        "nothing that needs the drive",
        name());
}

MainGameplay* InputController::Gameplay(const char* role) const {
  MainGameplay* gameplay = main.get();
  if (!gameplay)
    engine::Log::Errorf("InputController on '{}' ({}): no MainGameplay, nothing done", name(),
                        role);
  return gameplay;
}

VehicleController* InputController::Controller(const char* role) const {
  MainGameplay* gameplay = Gameplay(role);
  if (!gameplay) return nullptr;
  VehicleController* controller = gameplay->vController.get();
  if (!controller)
    engine::Log::Errorf("InputController on '{}' ({}): the drive has no bus controller", name(),
                        role);
  return controller;
}

Vehicle* InputController::Bus(const char* role) const {
  MainGameplay* gameplay = Gameplay(role);
  if (!gameplay) return nullptr;
  Vehicle* bus = gameplay->vehicle.get();
  if (!bus) engine::Log::Errorf("InputController on '{}' ({}): the drive has no bus", name(), role);
  return bus;
}

void InputController::LoadThroughLoadingScene() {
  // One scene change per button: a press and a release in the same frame must not add the
  // drive's XP or step the route twice.
  leaving_ = true;
  engine().scenes().LoadScene(kLoadingScene);
}

void InputController::OnPress(bool isDown) {
  const bool press = isDown;
  const bool release = !isDown;

  if (accelerate) {
    MainGameplay* gameplay = Gameplay("accelerate");
    if (!gameplay) return;
    if (press && !gameplay->go) return;  // the drive has not started yet
    if (VehicleController* c = gameplay->vController.get()) c->gas = press ? 1.0f : 0.0f;
    gasPressed = press;
  } else if (brake) {
    if (VehicleController* c = Controller("brake")) c->brakeValue = press ? 1.0f : 0.0f;
    if (Vehicle* bus = Bus("brake")) bus->StopLights(press);
    brakePressed = press;
  } else if (steer_left) {
    goLeft = leftPressed = press;
    if (release)
      if (VehicleController* c = Controller("steer_left")) c->steer = 0;
  } else if (steer_right) {
    goRight = rightPressed = press;
    if (release)
      if (VehicleController* c = Controller("steer_right")) c->steer = 0;
  } else if (start_engine) {
    if (press)
      if (MainGameplay* g = Gameplay("start_engine")) g->StartEngine();
  } else if (bus_doors) {
    if (press)
      if (Vehicle* bus = Bus("bus_doors")) bus->BusDoors();
  } else if (gear_drive || gear_reverse) {
    if (press)
      if (MainGameplay* g = Gameplay("gear")) g->AutoGearSwitch(gear_drive ? 1 : -1);
    gearPressed = press;
  } else if (gear_up || gear_down) {
    if (press) {
      if (VehicleController* c = Controller("gear")) gear_up ? c->ManualUp() : c->ManualDown();
      direction_manual = gear_up ? 1 : -1;
    }
    gearPressed = press;
  } else if (pause) {
    if (press)
      if (MainGameplay* g = Gameplay("pause")) g->Pause(true);
  } else if (camera) {
    if (press)
      if (MainGameplay* g = Gameplay("camera")) {
        if (CameraControl* cam = g->main_camera.get())
          cam->Next();
        else
          engine::Log::Errorf("InputController on '{}' (camera): no main camera", name());
      }
  } else if (blink_left || blink_right) {
    if (press)
      if (MainGameplay* g = Gameplay("blink")) g->TurnSignals(blink_left ? -1 : 1);
    blinkerPressed = press;
  } else if (lights_switch) {
    if (press)
      if (Vehicle* bus = Bus("lights_switch")) {
        const int phase = bus->HeadlightSwitch();
        main->HeadlightsPhase(phase);
      }
  } else if (wipers) {
    if (press)
      if (Vehicle* bus = Bus("wipers")) bus->WiperSwitch();
  } else if (pause_btn_resume) {
    if (MainGameplay* g = Gameplay("pause_btn_resume")) g->Pause(false);
  } else if (pause_btn_restart) {
    if (leaving_) return;
    Level::loadGame = 1;
    engine::Time::SetTimeScale(1);
    LoadThroughLoadingScene();
  } else if (pause_btn_mainmenu) {
    if (leaving_) return;
    if (Level::multiplayer)
      if (MainGameplay* g = Gameplay("pause_btn_mainmenu"))
        Level::SetTotalXP(Level::GetTotalXP() + g->xp_points);
    Level::loadGame = 0;
    LoadThroughLoadingScene();
  } else if (options_tilt || options_buttons || options_wheels) {
    if (release) {
      Level::SetDrivingMode(options_tilt ? 0 : options_buttons ? 1 : 2);
      if (MainGameplay* g = Gameplay("options")) g->DrivingModeSet();
    }
  } else if (tut_skip || tut_next) {
    if (release)
      if (MainGameplay* g = Gameplay("tutorial")) g->Tutorial(tut_skip);
  } else if (wf_btn_nextlevel) {
    if (leaving_) return;
    Level::route += 1;
    Level::loadGame = 1;
    LoadThroughLoadingScene();
  } else if (share_google || share_facebook) {
    if (release) OpenShareLink(share_google);
  } else if (pause_more_games) {
    // The cross-promotion button of the pause panel has no action of its own.
  } else if (mp_show_players) {
    if (release)
      if (MainGameplay* g = Gameplay("mp_show_players")) g->ShowMultiplayerStats();
  } else if (horn) {
    if (Vehicle* bus = Bus("horn")) bus->Horn(isDown);
  } else if (hazards) {
    if (release)
      if (Vehicle* bus = Bus("hazards")) bus->Hazards();
  } else if (bonusAdsXp || passLevel) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // The completion runs later, after an advert: the scene may be gone by then.
    const engine::Ref<MainGameplay> gameplay = main;
    const bool bonus = bonusAdsXp;
    ads->ShowReward([gameplay, bonus](bool granted) {
      MainGameplay* g = gameplay.get();
      if (!granted || !g) return;
      bonus ? g->OnRewardXpBonus() : g->PassLevelAds();
    });
  }
  // seatbelt, or no flag: nothing.
}

void InputController::Update() {
  if (steer_left || steer_right) {
    VehicleController* c = main ? main->vController.get() : nullptr;
    if (c) {
      if (goLeft) c->steer = -1;
      if (goRight) c->steer = 1;
    }
  }
  if ((gear_up || gear_down) && gear_knob) AnimateKnob();
}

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
  if (p.y != y) knob.SetPosition(p);
}

}  // namespace game
