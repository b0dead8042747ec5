// The per-frame drive: engine-start completion, the dashboard labels, the leg countdown, the
// passengers' mood, the brake meter and its hard-brake judge, the driving time, the opening
// fade and the half-second start.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget.h"
#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/engine_sound.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/gameplay/hud_util.h"
#include "game/profile/level.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/popup.h"

namespace game {
namespace {

float Now() {
  return static_cast<float>(engine::Time::time());
}

// The gear as the dashboard names it: reverse, neutral, then 1, 2, ...
std::string GearText(int gear) {
  if (gear == 0) return "R";
  if (gear == 1) return "N";
  return std::to_string(gear - 1);
}

}  // namespace

void MainGameplay::Update() {
  // The phone's back key pauses and resumes, until the drive has ended.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !win_or_fail) {
    paused = !paused;
    Pause(paused);
  }
}

void MainGameplay::LateUpdate() {
  if (!go) return;
  const float now = Now();
  VehicleController* vc = vController.get();
  engine::Drivetrain* drivetrain = vc ? vc->drivetrain() : nullptr;

  // Engine start completes a second after the start button.
  if (ignited_engine && now - engine_last_update > 1) {
    ignited_engine = false;
    hud::Show(sprite_start_engine, false);
    hud::Show(sprite_gas, true);
    hud::Show(sprite_brake, true);
    if (engine::EngineSound* s = soundController.get()) s->SetEnabled(true);
  }

  if (vc) hud::SetText(val_speed, std::to_string(static_cast<int>(vc->vehicleSpeed)));
  if (drivetrain) {
    const float rpm = drivetrain->rpm();
    if (rpm > 0 && rpm_needle) rpm_needle->transform().SetEulerAngles({0, 0, rpm * -130 / 2500});
    hud::SetText(value_gear, GearText(drivetrain->gear()));
  }
  if (win_or_fail && vc) vc->brake = 1;  // the ended drive keeps the bus held
  if (manual_transmission && drivetrain) {
    drivetrain->automatic = false;
    manual_transmission = false;
    manual_gear_set = true;
  }
  if (gear_reverse && drivetrain && drivetrain->gear() != 0 && vc) vc->GearReverse();

  hud::SetText(val_points, std::to_string(xp_points));
  if (engine::UiLabel* points = val_points.get()) {
    if (xp_points < 0 && points->color != PopupRed()) points->color = PopupRed();
    if (xp_points > 0 && points->color != engine::Color::White())
      points->color = engine::Color::White();
  }

  if (xp_points <= -500 && Level::multiplayer == 0) WinFail(false, "");

  if (Level::free_ride == 0 && Level::multiplayer == 0) UpdateCountdown();

  UpdateMood();
  UpdateBrakeJudge();

  if (now - lastupdate_playtime > 1) {
    ++playtime;
    lastupdate_playtime = now;
  }

  if (fade_to_transparent) {
    fade_to_transparent = false;
    if (transition) StartRoutine(FadeOut(transition, 2.5f));
  }
  if (engine::Widget* cover = transition.get())
    if (cover->object().activeSelf() && cover->alpha <= 0.1f) cover->object().SetActive(false);

  if (now - initial_last_update > 0.5f && !doneOnce) {
    doneOnce = true;
    engine::AudioListener::SetVolume(1);
    if (Level::GetAutoStartEngine() == 1) StartEngine();
  }

  if (vehicle && fx_weather) fx_weather->transform().SetPosition(vehicle->transform().position());
}

void MainGameplay::UpdateCountdown() {
  const float now = Now();
  if (now - late_update_busstop < 1) return;
  --sec_to_next_stop;
  hud::SetText(val_timer, FormatCountdown(sec_to_next_stop));
  hud::SetColor(val_timer, sec_to_next_stop < 0 ? PopupRed() : init_timer_color);
  late_update_busstop = now;
}

void MainGameplay::UpdateMood() {
  const int aboard = vehicle ? vehicle->passengers_onboard : 0;
  hud::SetText(val_passengers, std::to_string(aboard));
  // With nobody aboard a bad action waits for the first passenger.
  if (aboard < 1) return;
  const float now = Now();
  if (bad_action) {
    bad_action = false;
    if (emoticon_state < 2) ShowMood(emoticon_state + 1);
    late_update_badaction = now;
  } else if (now - late_update_badaction > 15) {
    if (emoticon_state == 2) {
      ShowMood(1);
      late_update_badaction = now;
    } else if (emoticon_state == 1) {
      ShowMood(0);
    }
  }
}

void MainGameplay::ShowMood(int state) {
  emoticon_state = state;
  hud::Show(pass_happy, state == 0);
  hud::Show(pass_medium, state == 1);
  hud::Show(pass_sad, state == 2);
}

void MainGameplay::UpdateBrakeJudge() {
  const VehicleController* vc = vController.get();
  const float dt = engine::Time::deltaTime();
  const bool braking = vc && vc->brakeValue > 0 && vc->vehicleSpeed > 1;
  const float target = braking ? 1.0f : 0.0f;
  const float rate = braking ? 0.75f : 2.5f;
  brake_level_ += (target - brake_level_) * std::min(1.0f, rate * dt);
  if (engine::UiSlider* meter = brake_meter.get()) meter->SetValue(brake_level_);

  if (!vehicle || vehicle->passengers_onboard < 1) return;
  if (brake_level_ > 0.75f && brakeFault != 1 && brakeFault != 2)
    brakeFault = 1;
  else if (brakeFault == 2 && brake_level_ < 0.5f)
    brakeFault = 0;
  if (brakeFault == 1) PenaliseHardBrake();
}

engine::Routine MainGameplay::FadeOut(engine::Ref<engine::Widget> widget, float duration) {
  if (!widget) co_return;
  const float start_alpha = widget->alpha;
  float elapsed = 0;
  while (elapsed < duration) {
    if (!widget) co_return;
    widget->alpha = start_alpha * (1 - elapsed / duration);
    co_await engine::NextFrame{};
    elapsed = std::min(duration, elapsed + engine::Time::deltaTime());
  }
  if (widget) widget->alpha = 0;
}

}  // namespace game
