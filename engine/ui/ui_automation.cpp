#include "engine/ui/ui_automation.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/input_module.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_tap_point.h"
#include "engine/ui/widget.h"

namespace engine {
namespace {

template <class M>
M& Needed(Engine& engine, const char* what) {
  M* m = engine.GetModule<M>();
  if (!m) throw std::logic_error(std::string("UiAutomation needs the engine's ") + what);
  return *m;
}

}  // namespace

UiAutomation::UiAutomation(Engine& engine, double frameTime)
    : engine_(engine),
      input_(Needed<InputModule>(engine, "InputModule")),
      ui_(Needed<UiModule>(engine, "UiModule")),
      frameTime_(frameTime) {}

Object* UiAutomation::Find(std::string_view path) const {
  return FindByPath(engine_, path);
}

bool UiAutomation::Shown(std::string_view path) const {
  const Object* o = Find(path);
  return o && o->activeInHierarchy();
}

std::optional<std::string> UiAutomation::Text(std::string_view path) const {
  const Object* o = Find(path);
  const UiLabel* label = o ? o->GetComponent<UiLabel>() : nullptr;
  if (!label) return std::nullopt;
  return label->text;
}

bool UiAutomation::Tap(std::string_view path, double hold, std::string* why) {
  const std::optional<Vec2> at = TapPoint(engine_, ui_, path, why);
  if (!at) return false;
  const int finger = input_.InjectTouchDown(*at);
  Seconds(hold);
  input_.InjectTouchUp(finger);
  Frames(1);
  return true;
}

void UiAutomation::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_.Tick(frameTime_);
}

void UiAutomation::Seconds(double s) {
  Frames(static_cast<int>(s / frameTime_ + 0.5));
}

bool UiAutomation::Until(const std::function<bool()>& done, double limit) {
  for (double t = 0; t < limit; t += frameTime_) {
    if (done()) return true;
    engine_.Tick(frameTime_);
  }
  return done();
}

}  // namespace engine
