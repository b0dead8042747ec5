#pragma once
// Hands touches and bound keys to widgets. A finger that comes down on a touch target holds
// it: the target gets the press, the finger's drags and the release (wherever the finger
// lifts), and a click when it lifts over the same target. A finger that came down on any
// touch target is "over the UI" until it lifts, so the scene behind ignores it. A held
// widget that is hidden, disabled or destroyed is released at once (no click).
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class InputModule;
class UiButton;
class UiModule;
class Widget;

class PointerRouter {
 public:
  void Process(const InputModule& input, UiModule& ui);
  bool IsTouchOverUI(int fingerId) const;
  // Something is held, so the next frame must be routed even without new events.
  bool busy() const { return !captures_.empty() || !keyHeld_.empty(); }
  // The holder id of presses made by keys.
  static constexpr int kKeyHolder = -2;

  // Presses a button as its bound key does; it stays held until KeyRelease, or until it
  // is no longer shown (then without a click).
  void KeyPress(Widget& w);
  // Lets go of a press made by a key, with a click; does nothing when it was let go already.
  void KeyRelease(Widget& w);
  // On screen this frame and able to take a press: the test every key press passes.
  static bool Shown(const Widget& w, const UiModule& ui);

 private:
  struct Capture {
    int fingerId = -1;
    Ref<Widget> widget;  // null: the finger is over the UI but holds nothing
    Vec2 last{0, 0};     // canvas position at the last frame
  };
  void Press(Widget& w, int holder, Vec2 local);
  void Release(Widget& w, bool click);

  std::vector<Capture> captures_;
  std::vector<Ref<Widget>> keyHeld_;
};

}  // namespace engine
