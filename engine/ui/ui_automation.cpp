#include "engine/ui/ui_automation.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/input_module.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_module.h"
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
  const size_t slash = path.find('/');
  Object* root = engine_.Find(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  Transform* t = root->transform().Find(path.substr(slash + 1));
  return t ? &t->object() : nullptr;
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
  const auto refuse = [&](const std::string& reason) {
    if (why) *why = std::string(path) + ": " + reason;
    return false;
  };
  const Object* o = Find(path);
  if (!o) return refuse("no such object");
  const Widget* w = o->GetComponent<Widget>();
  if (!w) return refuse("not a widget");
  if (!o->activeInHierarchy()) return refuse("not on screen");
  ui_.Layout(engine_);  // a panel shown in this frame is placed at the next one
  const UiRect r = w->canvasRect();
  const Vec2 middle{r.xMin() + r.width / 2, r.yMin() + r.height / 2};
  const Widget* top = ui_.WidgetAt(middle);
  if (top && top != w && !top->object().transform().IsChildOf(o->transform()))
    return refuse("covered by '" + top->object().name() + "'");
  const int finger = input_.InjectTouchDown(ui_.CanvasToScreen(middle));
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
