#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/input/input_module.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_module.h"

namespace engine {
namespace {

struct DirectionInput {
  KeyCode key;
  GamepadButton pad;
  Vec2 axis;  // on the canvas, y down
};

// Indexed by Direction less one.
constexpr DirectionInput kDirections[] = {
    {KeyCode::UpArrow, GamepadButton::DPadUp, {0, -1}},
    {KeyCode::DownArrow, GamepadButton::DPadDown, {0, 1}},
    {KeyCode::LeftArrow, GamepadButton::DPadLeft, {-1, 0}},
    {KeyCode::RightArrow, GamepadButton::DPadRight, {1, 0}},
};

constexpr KeyCode kConfirmKeys[] = {KeyCode::Return, KeyCode::Space};
constexpr GamepadButton kConfirmPad = GamepadButton::A;

Vec2 Middle(const UiButton& b) {
  return b.toCanvas().Apply(b.localRect().center());
}

bool IsInside(const Widget& w, const Widget& ancestor) {
  for (const Transform* t = &w.transform(); t; t = t->parent())
    if (t == &ancestor.transform()) return true;
  return false;
}

// Everything but the list membership of IsCandidate.
bool Qualifies(const UiButton& b, const UiModule& ui) {
  if (!b.navigable || !PointerRouter::Shown(b, ui) || b.finalAlpha() < FocusNavigator::kMinAlpha)
    return false;
  // A panel that opens by scaling from nothing has buttons too small to see at first.
  const UiRect r = b.canvasRect();
  if (!(r.width >= 1 && r.height >= 1)) return false;
  const Widget* top = ui.WidgetAt(Middle(b));
  return !top || IsInside(*top, b);
}

}  // namespace

bool FocusNavigator::IsCandidate(const UiButton& button, const UiModule& ui) {
  const auto& list = ui.navigableButtons();
  return std::any_of(list.begin(), list.end(),
                     [&](const Ref<UiButton>& r) { return r.get() == &button; }) &&
         Qualifies(button, ui);
}

void FocusNavigator::SetFocus(UiButton* button) {
  if (button)
    Focus(button);
  else
    focus_.reset();
}

void FocusNavigator::Focus(UiButton* button) {
  focus_ = button;
  lastMiddle_ = Middle(*button);
}

bool FocusNavigator::busy(const InputModule& input) const {
  return held_ != Direction::None || stick_ != Direction::None || pressed_.alive() ||
         std::abs(input.GetGamepadAxis(GamepadAxis::LeftX)) > kStickDeadZone ||
         std::abs(input.GetGamepadAxis(GamepadAxis::LeftY)) > kStickDeadZone;
}

void FocusNavigator::NoteInput(const InputModule& input) {
  for (const Touch& t : input.touches())
    if (t.phase == TouchPhase::Began) ringShown_ = false;
  bool keys = std::abs(input.GetGamepadAxis(GamepadAxis::LeftX)) > kStickDeadZone ||
              std::abs(input.GetGamepadAxis(GamepadAxis::LeftY)) > kStickDeadZone;
  for (const DirectionInput& d : kDirections) keys = keys || input.GetKeyDown(d.key);
  for (const KeyCode k : kConfirmKeys) keys = keys || input.GetKeyDown(k);
  for (int i = 0; i < static_cast<int>(GamepadButton::Count) && !keys; ++i)
    keys = input.GetGamepadButtonDown(static_cast<GamepadButton>(i));
  if (keys) ringShown_ = true;
}

FocusNavigator::Direction FocusNavigator::StickDirection(const InputModule& input,
                                                         Direction previous) {
  // Up is positive on the stick and negative on the canvas.
  const Vec2 stick(input.GetGamepadAxis(GamepadAxis::LeftX),
                   -input.GetGamepadAxis(GamepadAxis::LeftY));
  // A push stays the same push until the stick comes most of the way back, so that a stick
  // resting near the dead zone does not flicker between pushed and let go.
  if (previous != Direction::None &&
      glm::dot(stick, kDirections[static_cast<int>(previous) - 1].axis) > kStickRelease)
    return previous;
  if (std::max(std::abs(stick.x), std::abs(stick.y)) <= kStickDeadZone) return Direction::None;
  if (std::abs(stick.x) >= std::abs(stick.y))
    return stick.x > 0 ? Direction::Right : Direction::Left;
  return stick.y > 0 ? Direction::Down : Direction::Up;
}

bool FocusNavigator::Bound(const UiModule& ui, std::optional<KeyCode> key,
                           std::optional<GamepadButton> pad) {
  for (const Ref<UiButton>& ref : ui.keyButtons()) {
    const UiButton* b = ref.get();
    if (!b || !PointerRouter::Shown(*b, ui)) continue;
    if ((key && b->boundKey() == key) || (pad && b->boundGamepadButton() == pad)) return true;
  }
  return false;
}

FocusNavigator::Direction FocusNavigator::PressedDirection(const InputModule& input,
                                                           const UiModule& ui) const {
  for (int i = 0; i < 4; ++i) {
    const DirectionInput& d = kDirections[i];
    if ((input.GetKeyDown(d.key) && !Bound(ui, d.key, std::nullopt)) ||
        (input.GetGamepadButtonDown(d.pad) && !Bound(ui, std::nullopt, d.pad)))
      return static_cast<Direction>(i + 1);
  }
  return Direction::None;
}

bool FocusNavigator::Held(Direction dir, const InputModule& input, const UiModule& ui) const {
  const DirectionInput& d = kDirections[static_cast<int>(dir) - 1];
  return stick_ == dir || (input.GetKey(d.key) && !Bound(ui, d.key, std::nullopt)) ||
         (input.GetGamepadButton(d.pad) && !Bound(ui, std::nullopt, d.pad));
}

void FocusNavigator::Candidates(const UiModule& ui) {
  candidates_.clear();
  for (const Ref<UiButton>& ref : ui.navigableButtons())
    if (UiButton* b = ref.get(); b && Qualifies(*b, ui)) candidates_.push_back(b);
}

bool FocusNavigator::Refresh(const UiModule& ui) {
  if (ui.navigableButtons().empty()) {
    focus_.reset();
    return false;
  }
  if (UiButton* f = focus_.get(); f && IsCandidate(*f, ui)) {
    lastMiddle_ = Middle(*f);
    return true;
  }
  Place(ui);
  return false;
}

void FocusNavigator::Place(const UiModule& ui) {
  Candidates(ui);
  if (candidates_.empty()) {
    focus_.reset();
    return;
  }
  UiButton* pick = nullptr;
  for (UiButton* c : candidates_)
    if (c->defaultFocus) {
      pick = c;
      break;
    }
  if (!pick && lastMiddle_) {
    float best = std::numeric_limits<float>::infinity();
    for (UiButton* c : candidates_) {
      const Vec2 v = Middle(*c) - *lastMiddle_;
      if (const float d = glm::dot(v, v); d < best) {
        best = d;
        pick = c;
      }
    }
  }
  Focus(pick ? pick : candidates_.front());
}

void FocusNavigator::Move(Direction dir, const UiModule& ui) {
  const UiButton* from = focus_.get();
  if (!from) return;
  Candidates(ui);
  const Vec2 origin = Middle(*from);
  const Vec2 axis = kDirections[static_cast<int>(dir) - 1].axis;
  UiButton* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  for (UiButton* c : candidates_) {
    if (c == from) continue;
    const Vec2 v = Middle(*c) - origin;
    const float along = glm::dot(v, axis);
    // Half a unit of slack: a row of buttons a rounding error apart is still one row.
    if (along <= 0.5f) continue;
    const float across = std::abs(v.x * axis.y - v.y * axis.x);
    if (const float score = along + 2 * across; score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  if (best) Focus(best);
}

void FocusNavigator::Process(const InputModule& input, UiModule& ui, PointerRouter& router,
                             float deltaTime) {
  // A press of ours lets go when its key does, wherever the focus has gone meanwhile.
  if (UiButton* p = pressed_.get()) {
    const bool lifted = (pressedBy_.key && !input.GetKey(*pressedBy_.key)) ||
                        (pressedBy_.pad && !input.GetGamepadButton(*pressedBy_.pad));
    if (lifted) {
      pressed_.reset();
      router.KeyRelease(*p);
    }
  }

  const Direction stick = StickDirection(input, stick_);
  const Direction stickBefore = stick_;
  stick_ = stick;
  if (ui.navigableButtons().empty()) {
    held_ = Direction::None;
    focus_.reset();
    return;
  }
  // A key that finds no focus only places it.
  const bool hadFocus = Refresh(ui);

  Direction step = PressedDirection(input, ui);
  if (step == Direction::None && stick != Direction::None && stick != stickBefore) step = stick;
  if (step != Direction::None) {
    held_ = step;
    repeatIn_ = kRepeatDelay;
  } else if (held_ != Direction::None && Held(held_, input, ui)) {
    repeatIn_ -= deltaTime;
    if (repeatIn_ <= 0) {
      step = held_;
      repeatIn_ = std::max(repeatIn_ + kRepeatInterval, 0.0f);
    }
  } else {
    held_ = Direction::None;
  }
  if (step != Direction::None && hadFocus) Move(step, ui);

  if (!hadFocus || pressed_.alive()) return;
  Confirm confirm;
  for (const KeyCode k : kConfirmKeys)
    if (!confirm.key && input.GetKeyDown(k) && !Bound(ui, k, std::nullopt)) confirm.key = k;
  if (!confirm.key && input.GetGamepadButtonDown(kConfirmPad) &&
      !Bound(ui, std::nullopt, kConfirmPad))
    confirm.pad = kConfirmPad;
  UiButton* f = focus_.get();
  if ((!confirm.key && !confirm.pad) || !f || f->pressed()) return;
  pressedBy_ = confirm;
  pressed_ = f;
  router.KeyPress(*f);
}

}  // namespace engine
