#pragma once
// A button: a touch target that tells the components on its object (UiEventHandler) when it
// is pressed and released, clicked (released over it) and dragged, and draws a rounded face
// in color, pressedColor while held, disabledColor when not interactable. A keyboard key or
// a gamepad button can press it too (only while it is shown), so that every control takes
// the same path as a finger. Icons and captions are child widgets. Under a canvas with
// navigation on, a navigable button can also take the highlight of the arrow keys and the
// gamepad; defaultFocus marks the one that takes it first.
//
//   {"type": "UiButton", "anchorX": "Right", "anchorY": "Bottom", "offset": [-140, -140],
//    "size": [120, 120], "key": "UpArrow", "gamepadButton": "RightShoulder"}
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/ui/widget.h"

namespace engine {

class UiButton : public Widget {
 public:
  Color pressedColor{0.25f, 0.55f, 0.95f, 0.95f};
  Color disabledColor{0.3f, 0.3f, 0.32f, 0.5f};
  bool interactable = true;
  bool background = true;
  float cornerRadius = 20;
  std::string key;            // a KeyCode name ("Space", "UpArrow"), empty for none
  std::string gamepadButton;  // a GamepadButton name ("A", "DPadLeft"), empty for none
  bool navigable = true;
  bool defaultFocus = false;

  // Listeners from code, called just before the object's handlers.
  std::vector<std::function<void()>> onClick;
  std::vector<std::function<void(bool)>> onPress;

  UiButton();

  template <class F>
  static void Reflect(F& f) {
    Widget::Reflect(f);
    f.Field("pressedColor", &UiButton::pressedColor);
    f.Field("disabledColor", &UiButton::disabledColor);
    f.Field("interactable", &UiButton::interactable);
    f.Field("background", &UiButton::background);
    f.Field("cornerRadius", &UiButton::cornerRadius);
    f.Field("key", &UiButton::key);
    f.Field("gamepadButton", &UiButton::gamepadButton);
    f.Field("navigable", &UiButton::navigable);
    f.Field("defaultFocus", &UiButton::defaultFocus);
  }

  // The bound key and gamepad button; an unknown name is reported once and binds nothing.
  std::optional<KeyCode> boundKey() const;
  std::optional<GamepadButton> boundGamepadButton() const;
  Color currentColor() const;

  void Draw(QuadBuilder& out) const override;
  bool DrawKey(DrawKeyWriter& key) const override;
  bool Interactable() const override { return interactable; }
  void PointerDown(Vec2 local) override;
  void PointerUp(bool over) override;

 private:
  mutable std::string parsedKey_, parsedPad_;
  mutable std::optional<KeyCode> key_;
  mutable std::optional<GamepadButton> pad_;
};

}  // namespace engine
