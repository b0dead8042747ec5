#pragma once
// Moves a highlight (the focus) between the buttons of canvases with navigation on, so that a
// player with only a keyboard or a gamepad reaches every button.
//
// - Candidates: navigable, interactable buttons under a navigating canvas that are shown (as
//   for a bound key), at least half opaque, not squashed to nothing, and whose middle is not
//   under another touch target (one of their own children does not count).
// - The arrow keys, the D-pad and the left stick move the focus to the nearest candidate in
//   that direction, measured from the focused button's middle among the candidates whose
//   middle lies that way (along the axis plus twice across it); there is no wrap-around. A
//   held direction repeats after kRepeatDelay, then every kRepeatInterval.
// - Without a focus, or when the focused button stops being a candidate, the focus goes to
//   the candidate marked defaultFocus, else the one nearest where the focus last was, else
//   the first drawn. A key that finds no focus only places it.
// - Enter, Space and the gamepad's A press the focused button as a bound key does.
// - A key or gamepad button bound directly to a button shown this frame belongs to that
//   button: the focus ignores it, so a menu's own shortcuts keep working unchanged.
// - The ring that shows the focus is drawn only once a navigation key or the gamepad was
//   used, until a finger or the mouse touches the screen; the focus moves either way.
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/key_code.h"

namespace engine {

class InputModule;
class PointerRouter;
class UiButton;
class UiModule;

class FocusNavigator {
 public:
  static constexpr float kStickDeadZone = 0.5f;  // the stick counts as pushed beyond this
  static constexpr float kStickRelease = 0.35f;  // and as let go below this
  static constexpr float kRepeatDelay = 0.4f;
  static constexpr float kRepeatInterval = 0.15f;
  // A candidate must be at least this opaque (a panel that is still fading in is not yet).
  static constexpr float kMinAlpha = 0.5f;

  UiButton* focused() const { return focus_.get(); }
  // The button keeps the focus while it is a candidate; null lets the next layout pick.
  void SetFocus(UiButton* button);
  // Whether the ring is to be drawn (the player steers with keys or a gamepad).
  bool ringShown() const { return ringShown_; }
  // Whether this frame's input must be read although no key went down: a direction held
  // (for the repeat), the stick pushed, or a press of ours waiting for its key to lift.
  bool busy(const InputModule& input) const;
  // Notes how the player steers: navigation keys and the gamepad show the ring, a touch
  // hides it.
  void NoteInput(const InputModule& input);
  // After the layout and the router: moves and presses by this frame's input.
  void Process(const InputModule& input, UiModule& ui, PointerRouter& router, float deltaTime);
  // After a layout: keeps the focus on a candidate, else moves it to one (or drops it when
  // there is none); true when the focus it had was kept.
  bool Refresh(const UiModule& ui);
  // Whether the button may take the focus as of the last layout.
  static bool IsCandidate(const UiButton& button, const UiModule& ui);

 private:
  enum class Direction { None, Up, Down, Left, Right };
  struct Confirm {
    std::optional<KeyCode> key;
    std::optional<GamepadButton> pad;
  };

  static Direction StickDirection(const InputModule& input, Direction previous);
  static bool Bound(const UiModule& ui, std::optional<KeyCode> key,
                    std::optional<GamepadButton> pad);
  Direction PressedDirection(const InputModule& input, const UiModule& ui) const;
  bool Held(Direction d, const InputModule& input, const UiModule& ui) const;
  void Candidates(const UiModule& ui);
  void Place(const UiModule& ui);
  void Move(Direction d, const UiModule& ui);
  void Focus(UiButton* button);

  Ref<UiButton> focus_;
  std::optional<Vec2> lastMiddle_;  // canvas point where the focus last was
  bool ringShown_ = false;
  Direction held_ = Direction::None;
  Direction stick_ = Direction::None;
  float repeatIn_ = 0;
  Ref<UiButton> pressed_;  // the button our confirm key holds
  Confirm pressedBy_;
  std::vector<UiButton*> candidates_;  // scratch, kept for its storage
};

}  // namespace engine
