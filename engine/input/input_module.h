#pragma once
// The input module: the frame's touches, keys, mouse buttons, gamepad and acceleration.
// Events arrive between frames (from the SDL adapter or the injection API) and are applied in
// order in PollEvents, so that every query during one frame sees the same state.
//
// Wiring in a windowed build: add the window module first, then this one, then hand the
// adapter to the window:  window.AddEventListener(input.SdlListener());
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/module.h"
#include "engine/input/button_set.h"
#include "engine/input/input_event.h"
#include "engine/input/key_code.h"
#include "engine/input/tilt.h"
#include "engine/input/touch.h"
#include "engine/input/touch_tracker.h"

union SDL_Event;

namespace engine {

class SdlInputAdapter;

class InputModule : public EngineModule {
 public:
  InputModule();
  ~InputModule() override;

  void PollEvents(Engine& engine) override;

  // The SDL side: a listener for Window::AddEventListener. openDevices opens the gamepad and
  // sensor subsystems (tests feeding made-up events pass false). The listener stops
  // forwarding once this module is gone.
  std::function<void(const SDL_Event&)> SdlListener(bool openDevices = true);

  // ---- the frame's state ----
  bool GetKey(KeyCode key) const { return keys_.held(Index(key)); }
  bool GetKeyDown(KeyCode key) const { return keys_.down(Index(key)); }
  bool GetKeyUp(KeyCode key) const { return keys_.up(Index(key)); }
  const std::vector<Touch>& touches() const { return tracker_.touches(); }
  Vec2 mousePosition() const { return mousePosition_; }
  bool GetGamepadButton(GamepadButton b) const { return pad_.held(Index(b)); }
  bool GetGamepadButtonDown(GamepadButton b) const { return pad_.down(Index(b)); }
  bool GetGamepadButtonUp(GamepadButton b) const { return pad_.up(Index(b)); }
  float GetGamepadAxis(GamepadAxis a) const;
  bool gamepadConnected() const { return padCount_ > 0; }
  // Any key, mouse button or gamepad button held, or any finger down.
  bool anyKey() const;
  // Any of those went down this frame.
  bool anyKeyDown() const;
  // Units of gravity: from the sensor where one reports, else a tilt made from the left
  // stick or the arrow keys (A/D too); an override set for tests wins over both.
  Vec3 acceleration() const;
  bool hasAccelerationSensor() const { return sensor_.has_value(); }

  // ---- events ----
  // Queues an event for the next PollEvents (the SDL adapter's way in).
  void Queue(const InputEvent& event) { queue_.push_back(event); }
  // With keep on, appliedEvents() lists the events this frame's PollEvents applied, in order
  // (for a recorder, which reads them after this module's PollEvents).
  void KeepAppliedEvents(bool keep) { keepApplied_ = keep; }
  const std::vector<InputEvent>& appliedEvents() const { return applied_; }

  // ---- injection, for tests and the demo driver; applied at the next PollEvents ----
  void InjectKeyDown(KeyCode key);
  void InjectKeyUp(KeyCode key);
  // Touches by screen position (pixels, origin bottom left). The returned handle names the
  // touch for the calls below; the touch's finger id is given out when it appears.
  int InjectTouchDown(Vec2 position);
  void InjectTouchMove(int handle, Vec2 position);
  void InjectTouchUp(int handle);
  void InjectTouchCancel(int handle);
  // Down now and up right after: Began in one frame, Ended in the next.
  void InjectTap(Vec2 position);
  void InjectGamepadButton(GamepadButton button, bool down);
  void InjectGamepadAxis(GamepadAxis axis, float value);
  // A reading of the acceleration sensor, in units of gravity, as a device would give it.
  void InjectSensor(Vec3 acceleration);
  // Fixes the acceleration to a value (nullopt: back to the sensor or the simulated tilt).
  void SetAccelerationOverride(std::optional<Vec3> acceleration) {
    accelerationOverride_ = acceleration;
  }

 private:
  template <class E>
  static size_t Index(E e) {
    return static_cast<size_t>(e);
  }
  bool Apply(const InputEvent& e);
  void ReleaseAll();

  std::vector<InputEvent> queue_;
  std::vector<InputEvent> applied_;
  bool keepApplied_ = false;
  ButtonSet<static_cast<size_t>(KeyCode::Count)> keys_;
  ButtonSet<static_cast<size_t>(GamepadButton::Count)> pad_;
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
  int padCount_ = 0;
  TouchTracker tracker_;
  Vec2 mousePosition_{0, 0};
  std::optional<Vec3> sensor_;
  std::optional<Vec3> accelerationOverride_;
  KeyTilt tilt_;
  int nextInjected_ = 1;
  std::shared_ptr<SdlInputAdapter> sdl_;
};

}  // namespace engine
