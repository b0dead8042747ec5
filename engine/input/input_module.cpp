#include "engine/input/input_module.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/input/sdl_input_adapter.h"

namespace engine {

InputModule::InputModule() = default;
InputModule::~InputModule() = default;

std::function<void(const SDL_Event&)> InputModule::SdlListener(bool openDevices) {
  if (!sdl_) sdl_ = std::make_shared<SdlInputAdapter>(*this, openDevices);
  std::weak_ptr<SdlInputAdapter> weak = sdl_;
  return [weak](const SDL_Event& e) {
    if (auto adapter = weak.lock()) adapter->HandleEvent(e);
  };
}

void InputModule::PollEvents(Engine& engine) {
  keys_.BeginFrame();
  pad_.BeginFrame();
  tracker_.BeginFrame();
  size_t applied = 0;
  applied_.clear();
  while (applied < queue_.size() && Apply(queue_[applied])) {
    if (keepApplied_) applied_.push_back(queue_[applied]);
    ++applied;
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
  const float dt = engine.clock().unscaledDeltaTime();
  tracker_.EndFrame(dt);

  const bool left = GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A);
  const bool right = GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D);
  tilt_.Step((right ? 1 : 0) - (left ? 1 : 0), dt);
}

bool InputModule::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::KeyDown:
      return keys_.Press(Index(e.key));
    case K::KeyUp:
      return keys_.Release(Index(e.key));
    case K::PointerDown:
      return tracker_.Down(e.pointer, e.position);
    case K::PointerMove:
      return tracker_.Move(e.pointer, e.position);
    case K::PointerUp:
    case K::PointerCancel:
      return tracker_.Up(e.pointer, e.position, e.kind == K::PointerCancel);
    case K::PadDown:
      if (!pad_.Press(Index(e.padButton))) return false;
      // The pad's back button is the back key, like a phone's.
      if (e.padButton == GamepadButton::Back) keys_.Press(Index(KeyCode::Escape));
      return true;
    case K::PadUp:
      pad_.Release(Index(e.padButton));
      if (e.padButton == GamepadButton::Back) keys_.Release(Index(KeyCode::Escape));
      return true;
    case K::PadAxis:
      if (Index(e.axis) < axes_.size()) axes_[Index(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
      return true;
    case K::PadCount:
      padCount_ = static_cast<int>(e.value);
      if (padCount_ <= 0) {
        pad_.ForEachHeld([this](size_t i) { pad_.Release(i); });
        axes_.fill(0);
      }
      return true;
    case K::Sensor:
      sensor_ = e.vector;
      return true;
    case K::MouseMove:
      mousePosition_ = e.position;
      return true;
    case K::ReleaseAll:
      ReleaseAll();
      return true;
  }
  return true;
}

void InputModule::ReleaseAll() {
  keys_.ForEachHeld([this](size_t i) { keys_.Release(i); });
  pad_.ForEachHeld([this](size_t i) { pad_.Release(i); });
  axes_.fill(0);
  tracker_.CancelAll();
}

float InputModule::GetGamepadAxis(GamepadAxis a) const {
  return Index(a) < axes_.size() ? axes_[Index(a)] : 0.0f;
}

bool InputModule::anyKey() const {
  if (keys_.anyHeld() || pad_.anyHeld()) return true;
  return std::any_of(touches().begin(), touches().end(), [](const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  });
}

bool InputModule::anyKeyDown() const {
  if (keys_.anyDown() || pad_.anyDown()) return true;
  return std::any_of(touches().begin(), touches().end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

Vec3 InputModule::acceleration() const {
  if (accelerationOverride_) return *accelerationOverride_;
  if (sensor_) return *sensor_;
  return tilt_.Acceleration(GetGamepadAxis(GamepadAxis::LeftX));
}

// ---- injection ----

void InputModule::InjectKeyDown(KeyCode key) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.key = key;
  Queue(e);
}

void InputModule::InjectKeyUp(KeyCode key) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyUp;
  e.key = key;
  Queue(e);
}

int InputModule::InjectTouchDown(Vec2 position) {
  const int handle = nextInjected_++;
  InputEvent e;
  e.kind = InputEvent::Kind::PointerDown;
  e.pointer = {PointerOrigin::kInjected, 0, handle};
  e.position = position;
  Queue(e);
  return handle;
}

void InputModule::InjectTouchMove(int handle, Vec2 position) {
  InputEvent e;
  e.kind = InputEvent::Kind::PointerMove;
  e.pointer = {PointerOrigin::kInjected, 0, handle};
  e.position = position;
  Queue(e);
}

void InputModule::InjectTouchUp(int handle) {
  InputEvent e;
  e.kind = InputEvent::Kind::PointerUp;
  e.pointer = {PointerOrigin::kInjected, 0, handle};
  // Lifts where it was: the tracker keeps the position when none is given.
  e.position = Vec2(std::numeric_limits<float>::quiet_NaN());
  Queue(e);
}

void InputModule::InjectTouchCancel(int handle) {
  InputEvent e;
  e.kind = InputEvent::Kind::PointerCancel;
  e.pointer = {PointerOrigin::kInjected, 0, handle};
  e.position = Vec2(std::numeric_limits<float>::quiet_NaN());
  Queue(e);
}

void InputModule::InjectTap(Vec2 position) {
  InjectTouchUp(InjectTouchDown(position));
}

void InputModule::InjectGamepadButton(GamepadButton button, bool down) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::PadDown : InputEvent::Kind::PadUp;
  e.padButton = button;
  Queue(e);
}

void InputModule::InjectGamepadAxis(GamepadAxis axis, float value) {
  InputEvent e;
  e.kind = InputEvent::Kind::PadAxis;
  e.axis = axis;
  e.value = value;
  Queue(e);
}

void InputModule::InjectSensor(Vec3 acceleration) {
  InputEvent e;
  e.kind = InputEvent::Kind::Sensor;
  e.vector = acceleration;
  Queue(e);
}

}  // namespace engine
