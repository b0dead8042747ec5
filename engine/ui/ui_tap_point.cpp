#include "engine/ui/ui_tap_point.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/widget.h"

namespace engine {

Object* FindByPath(Engine& engine, std::string_view path) {
  const size_t slash = path.find('/');
  Object* root = engine.Find(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  Transform* t = root->transform().Find(path.substr(slash + 1));
  return t ? &t->object() : nullptr;
}

std::optional<Vec2> TapPoint(Engine& engine, UiModule& ui, std::string_view path,
                             std::string* why) {
  const auto refuse = [&](const std::string& reason) -> std::optional<Vec2> {
    if (why) *why = std::string(path) + ": " + reason;
    return std::nullopt;
  };
  const Object* o = FindByPath(engine, path);
  if (!o) return refuse("no such object");
  const Widget* w = o->GetComponent<Widget>();
  if (!w) return refuse("not a widget");
  if (!o->activeInHierarchy()) return refuse("not on screen");
  ui.Layout(engine);  // a panel shown in this frame is placed at the next one
  if (!(w->finalAlpha() > UiModule::kInvisibleAlpha)) return refuse("faded out");
  if (std::abs(w->toCanvas().Determinant()) < 1e-9f) return refuse("scaled to nothing");
  const UiRect r = w->canvasRect();
  const Vec2 middle{r.xMin() + r.width / 2, r.yMin() + r.height / 2};
  const Widget* top = ui.WidgetAt(middle);
  if (top && top != w && !top->object().transform().IsChildOf(o->transform()))
    return refuse("covered by '" + top->object().name() + "'");
  return ui.CanvasToScreen(middle);
}

}  // namespace engine
