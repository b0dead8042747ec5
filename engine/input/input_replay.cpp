#include "engine/input/input_replay.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/platform/screen.h"

namespace engine {

InputReplay::InputReplay(std::vector<RecordedEvent> events) : events_(std::move(events)) {}

void InputReplay::PollEvents(Engine& engine) {
  const FrameStamp now = stamper_.Next(engine.clock().time());
  if (done()) return;
  InputModule* input = engine.GetModule<InputModule>();
  if (!input) {
    Log::Error("InputReplay: no input module is running; the recording is not played");
    next_ = events_.size();
    return;
  }
  const int height = Screen::height();
  // A stamp at or before this frame's is due: the same frame in a run like the recorded one,
  // the first one after it in any other.
  while (next_ < events_.size() && events_[next_].stamp <= now)
    Feed(*input, events_[next_++], height);
}

void InputReplay::Feed(InputModule& input, const RecordedEvent& e, int screenHeight) {
  using A = RecordedEvent::Action;
  using K = RecordedControl::Kind;
  const RecordedControl& c = e.control;
  if (e.action == A::End) {
    ended_ = true;
    return;
  }
  switch (c.kind) {
    case K::Key:
      if (e.action == A::Down)
        input.InjectKeyDown(c.key);
      else
        input.InjectKeyUp(c.key);
      return;
    case K::PadButton:
      input.InjectGamepadButton(c.padButton, e.action == A::Down);
      return;
    case K::PadAxis:
      input.InjectGamepadAxis(c.axis, c.value);
      return;
    case K::Tilt:
      input.InjectSensor(c.tilt);
      return;
    case K::Touch: {
      Finger& f = fingers_[static_cast<size_t>(c.finger)];
      const Vec2 p = RecordingCanvasToScreen(c.x, c.y, screenHeight);
      if (e.action == A::Down) {
        f.handle = input.InjectTouchDown(p);
        f.position = p;
        return;
      }
      // The recording was checked: a finger's move, up and cancel follow its down.
      if (f.handle == 0) return;
      if (p != f.position || e.action == A::Move) {
        input.InjectTouchMove(f.handle, p);
        f.position = p;
      }
      if (e.action == A::Up) input.InjectTouchUp(f.handle);
      if (e.action == A::Cancel) input.InjectTouchCancel(f.handle);
      if (e.action != A::Move) f.handle = 0;
      return;
    }
  }
}

}  // namespace engine
