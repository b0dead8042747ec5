#include "engine/ui/button.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/draw_key.h"
#include "engine/ui/quad_builder.h"

namespace engine {

UiButton::UiButton() {
  color = {0.22f, 0.25f, 0.31f, 0.92f};
  size = {120, 120};
  raycastTarget = true;
}

std::optional<KeyCode> UiButton::boundKey() const {
  if (key != parsedKey_) {
    parsedKey_ = key;
    key_ = key.empty() ? std::nullopt : KeyCodeFromName(key);
    if (!key.empty() && !key_)
      Log::Warningf("UiButton on '{}': unknown key '{}'; no key presses it", object().name(), key);
  }
  return key_;
}

std::optional<GamepadButton> UiButton::boundGamepadButton() const {
  if (gamepadButton != parsedPad_) {
    parsedPad_ = gamepadButton;
    pad_ = gamepadButton.empty() ? std::nullopt : GamepadButtonFromName(gamepadButton);
    if (!gamepadButton.empty() && !pad_)
      Log::Warningf("UiButton on '{}': unknown gamepad button '{}'", object().name(),
                    gamepadButton);
  }
  return pad_;
}

Color UiButton::currentColor() const {
  if (!interactable) return disabledColor;
  return pressed() ? pressedColor : color;
}

void UiButton::Draw(QuadBuilder& out) const {
  if (background) out.Rounded(localRect(), cornerRadius, currentColor());
}

void UiButton::PointerDown(Vec2) {
  for (const auto& f : std::vector(onPress)) f(true);
}

void UiButton::PointerUp(bool over) {
  for (const auto& f : std::vector(onPress)) f(false);
  if (over)
    for (const auto& f : std::vector(onClick)) f();
}

bool UiButton::DrawKey(DrawKeyWriter& key) const {
  key.Add(background).Add(cornerRadius).Add(currentColor());
  return true;
}

KB_COMPONENT(UiButton)

}  // namespace engine
