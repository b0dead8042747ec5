#include "engine/ui/pointer_router.h"

#include <algorithm>

#include "engine/input/input_module.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_dispatch.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_module.h"

namespace engine {

bool PointerRouter::Shown(const Widget& w, const UiModule& ui) {
  return !w.destroyed() && w.isActiveAndEnabled() && w.layoutStamp() == ui.layoutStamp() &&
         w.finalAlpha() > UiModule::kInvisibleAlpha && w.Interactable() &&
         std::abs(w.toCanvas().Determinant()) > 1e-9f;
}

void PointerRouter::Press(Widget& w, int holder, Vec2 local) {
  Ref<Widget> ref(w);
  w.SetHolder(holder);
  w.PointerDown(local);
  if (ref)
    DeliverTo<UiEventHandler>(w.object(), "OnPress", [](UiEventHandler& h) { h.OnPress(true); });
}

void PointerRouter::Release(Widget& w, bool click) {
  Ref<Widget> ref(w);
  w.SetHolder(Widget::kNoHolder);
  w.PointerUp(click);
  if (!ref) return;
  DeliverTo<UiEventHandler>(w.object(), "OnPress", [](UiEventHandler& h) { h.OnPress(false); });
  if (click && ref)
    DeliverTo<UiEventHandler>(w.object(), "OnClick", [](UiEventHandler& h) { h.OnClick(); });
}

void PointerRouter::KeyPress(Widget& w) {
  keyHeld_.emplace_back(w);
  Press(w, kKeyHolder, w.localRect().center());
}

void PointerRouter::KeyRelease(Widget& w) {
  if (w.holder() != kKeyHolder) return;
  std::erase_if(keyHeld_, [&w](const Ref<Widget>& r) { return r.get() == &w; });
  Release(w, true);
}

void PointerRouter::Process(const InputModule& input, UiModule& ui) {
  const std::vector<Touch>& touches = input.touches();
  for (const Touch& t : touches) {
    const Vec2 p = ui.ScreenToCanvas(t.position);
    auto it = std::find_if(captures_.begin(), captures_.end(),
                           [&](const Capture& c) { return c.fingerId == t.fingerId; });
    switch (t.phase) {
      case TouchPhase::Began: {
        if (it != captures_.end()) {  // a finger id given out again: the old touch is over
          if (Widget* old = it->widget.get(); old && old->holder() == t.fingerId)
            Release(*old, false);
          captures_.erase(it);
        }
        Widget* hit = ui.WidgetAt(p);
        if (!hit) break;
        Capture c{t.fingerId, nullptr, p};
        if (hit->Interactable() && !hit->pressed()) c.widget = hit;
        captures_.push_back(c);
        if (c.widget) Press(*hit, t.fingerId, hit->CanvasToLocal(p));
        break;
      }
      case TouchPhase::Moved: {
        if (it == captures_.end()) break;
        const Vec2 delta = p - it->last;
        it->last = p;
        Widget* w = it->widget.get();
        if (!w || w->holder() != t.fingerId) break;
        Ref<Widget> ref(w);
        w->PointerDrag(w->CanvasToLocal(p), delta);
        if (ref)
          DeliverTo<UiEventHandler>(w->object(), "OnDrag",
                                    [delta](UiEventHandler& h) { h.OnDrag(delta); });
        break;
      }
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        if (it == captures_.end()) break;
        const Ref<Widget> held = it->widget;
        captures_.erase(it);
        Widget* w = held.get();
        if (!w || w->holder() != t.fingerId) break;
        const bool over = t.phase == TouchPhase::Ended && ui.WidgetAt(p) == w;
        Release(*w, over);
        break;
      }
    }
  }
  // Captures whose finger is gone without an end (the input module was replaced, say).
  std::erase_if(captures_, [&](const Capture& c) {
    const bool present = std::any_of(touches.begin(), touches.end(),
                                     [&](const Touch& t) { return t.fingerId == c.fingerId; });
    if (!present)
      if (Widget* w = c.widget.get(); w && w->holder() == c.fingerId) Release(*w, false);
    return !present;
  });

  // Keys and gamepad buttons bound to buttons that are on screen.
  for (const Ref<UiButton>& ref : std::vector(ui.keyButtons())) {
    UiButton* b = ref.get();
    if (!b) continue;
    const auto key = b->boundKey();
    const auto pad = b->boundGamepadButton();
    const bool down = (key && input.GetKeyDown(*key)) || (pad && input.GetGamepadButtonDown(*pad));
    const bool up = (key && input.GetKeyUp(*key)) || (pad && input.GetGamepadButtonUp(*pad));
    if (down && !b->pressed() && Shown(*b, ui)) KeyPress(*b);
    if (up && ref) KeyRelease(*b);
  }

  // Held widgets that went away since they were pressed let go, without a click.
  for (Capture& c : captures_) {
    Widget* w = c.widget.get();
    if (w && w->holder() == c.fingerId && !Shown(*w, ui)) {
      c.widget = nullptr;
      Release(*w, false);
    }
  }
  std::erase_if(keyHeld_, [&](const Ref<Widget>& r) {
    Widget* w = r.get();
    if (!w || w->holder() != kKeyHolder) return true;
    if (Shown(*w, ui)) return false;
    Release(*w, false);
    return true;
  });
}

bool PointerRouter::IsTouchOverUI(int fingerId) const {
  return std::any_of(captures_.begin(), captures_.end(),
                     [fingerId](const Capture& c) { return c.fingerId == fingerId; });
}

}  // namespace engine
