// The per-frame drive: engine-start completion, the dashboard labels, the leg countdown, the
// passengers' mood, the brake meter and its hard-brake judge, the driving time, the opening
// fade and the half-second start.
#include <optional>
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

}  // namespace

void MainGameplay::Update() {
  // The phone's back key pauses and resumes, until the drive has ended.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !win_or_fail) Pause(!paused);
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

  if (vc)
    SetDashboard(vc->vehicleSpeed, drivetrain ? drivetrain->rpm() : 0,
                 drivetrain ? drivetrain->gear() : 0, drivetrain != nullptr);
  if (win_or_fail && vc) vc->brake = 1;  // the ended drive keeps the bus held
  if (manual_transmission && drivetrain) {
    drivetrain->automatic = false;
    manual_transmission = false;
    manual_gear_set = true;
  }
  if (gear_reverse && drivetrain && drivetrain->gear() != 0 && vc) vc->GearReverse();

  SetXp(xp_points);
  if (Failed(Level::multiplayer != 0)) WinFail(false, "");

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
  SetCountdown(sec_to_next_stop);
  late_update_busstop = now;
}

void MainGameplay::UpdateMood() {
  const int aboard = vehicle ? vehicle->passengers_onboard : 0;
  SetPassengers(aboard);
  if (const std::optional<int> mood = StepMood(aboard, Now())) SetMood(*mood);
}

void MainGameplay::UpdateBrakeJudge() {
  const VehicleController* vc = vController.get();
  StepBrakeMeter(vc && vc->brakeValue > 0 && vc->vehicleSpeed > 1, engine::Time::deltaTime());
  SetBrakeMeter(brake_level);
  if (StepBrakeJudge(vehicle ? vehicle->passengers_onboard : 0)) PenaliseHardBrake();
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
