#include "game/frontend/options.h"

#include "engine/core/object.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(Options)

namespace {

void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (engine::Object* obj = o.get()) obj->SetActive(shown);
}

void SetText(const engine::Ref<engine::UiLabel>& l, const char* text) {
  if (engine::UiLabel* label = l.get()) label->text = text;
}

}  // namespace

void Options::Start() {
  ShowSteering(Level::GetDrivingMode());
  SetText(metrics, Level::GetSpeed() == 1 ? "MPH" : "KMH");
  SetText(transmission, Level::GetGear() == 1 ? "MANUAL" : "AUTO");
  ShowEngine(Level::GetAutoStartEngine() == 1);
  if (engine::UiSlider* s = sensitivity_slider.get()) s->SetValue(Level::GetSensitivity() - 0.5f);
}

void Options::ShowSteering(int mode) {
  if (mode < 0 || mode > 2) return;  // an unknown mode changes no indicator
  SetShown(steering_tilt, mode == 0);
  SetShown(steering_buttons, mode == 1);
  SetShown(steering_wheel, mode == 2);
}

void Options::ShowEngine(bool on) {
  SetShown(engine_on, on);
  SetShown(engine_off, !on);
}

void Options::ChangeSteering(bool right) {
  const int mode = Level::GetDrivingMode();
  if (mode < 0 || mode > 2) return;
  const int next = right ? (mode + 1) % 3 : (mode + 2) % 3;
  Level::SetDrivingMode(next);
  ShowSteering(next);
}

void Options::ChangeMetrics(bool /*right*/) {
  const bool toKmh = Level::GetSpeed() == 1;
  Level::SetSpeed(toKmh ? 0 : 1);
  SetText(metrics, toKmh ? "KMH" : "MPH");
}

void Options::ChangeGear(bool /*right*/) {
  const bool toAuto = Level::GetGear() == 1;
  Level::SetGear(toAuto ? 0 : 1);
  SetText(transmission, toAuto ? "AUTO" : "MANUAL");
}

void Options::ChangeEngine() {
  const bool on = Level::GetAutoStartEngine() != 1;
  Level::SetAutoStartEngine(on ? 1 : 0);
  ShowEngine(on);
}

}  // namespace game
