#pragma once
// Keys, mouse buttons and gamepad controls by name, in the manner of the game's code. The
// back key of a phone is Escape.
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Minus,
  Equals,
  Comma,
  Period,
  Slash,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Insert,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Mouse0,  // left button
  Mouse1,  // right button
  Mouse2,  // middle button
  Count
};

enum class GamepadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

// Sticks run -1..1 with up and right positive; triggers run 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// "Escape", "Space", "UpArrow", "A", "Alpha1", "F5", "LeftShift", "Mouse0" ...; nullopt when
// the name is unknown. Case-sensitive, like the names written in scene data.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);
// "A", "B", "Start", "DPadUp" ...
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
// "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger".
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);

}  // namespace engine
