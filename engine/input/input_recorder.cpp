/*
 * Turns the events the input module applied in a frame into recorded lines, keeping its own
 * picture of what is held so that only real changes are written. PollEvents stamps the frame
 * first; each applied event then goes through Take, which updates the held keys, buttons, axes and
 * fingers and passes the change to Add, and the gathered frame is written and flushed. This
 * filtering puts a down before every up, as the reader of a recording demands. Finish ends the
 * recording once, from the caller or from the destructor.
 */
#include "engine/input/input_recorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/platform/screen.h"

namespace engine {

InputRecorder::InputRecorder(InputModule& input, std::unique_ptr<std::ostream> out,
                             const std::vector<std::string>& header)
    : input_(input), out_(std::move(out)) {
  // Finish switches this off again, so the module must outlive a recorder that is not finished
  // yet.
  input_.KeepAppliedEvents(true);
  for (const std::string& line : header) Write("# " + line);
  if (out_) out_->flush();
}

InputRecorder::~InputRecorder() {
  Finish();
}

void InputRecorder::PollEvents(Engine& engine) {
  if (finished_) return;
  // Called on frames without events too: the stamper counts the frames that share a clock time, so
  // skipping one would shift later stamps. With the clock standing at 12.5, an event two frames
  // after the first at that time gets 12.5+2.
  stamper_.Next(engine.clock().time());
  const int height = Screen::height();
  for (const InputEvent& e : input_.appliedEvents()) Take(e, height);
  if (frame_.empty()) return;
  for (const RecordedEvent& e : frame_) Write(FormatRecordedEvent(e));
  written_ += static_cast<long long>(frame_.size());
  frame_.clear();
  if (out_) out_->flush();
}

bool InputRecorder::Finish() {
  if (finished_) return !failed_;
  finished_ = true;
  RecordedEvent end;
  end.stamp = stamper_.last();
  end.action = RecordedEvent::Action::End;
  Write(FormatRecordedEvent(end));
  if (out_) out_->flush();
  // A write error may show only once the buffer is flushed, so the stream is checked again here;
  // failed_ keeps an error from being logged twice.
  if (out_ && !*out_ && !failed_) {
    Log::Error("--record: the recording could not be written in full");
    failed_ = true;
  }
  out_.reset();  // closes the file
  input_.KeepAppliedEvents(false);
  return !failed_;
}

void InputRecorder::Write(const std::string& line) {
  if (!out_ || failed_) return;
  *out_ << line << '\n';
  if (!*out_) {
    Log::Error("--record: the recording cannot be written any more; it stops here");
    failed_ = true;
  }
}

void InputRecorder::Add(RecordedEvent::Action action, const RecordedControl& c) {
  using A = RecordedEvent::Action;
  if (action == A::Move) {
    // Only a frame's last position (or value) is seen by the game: keep one move per control.
    for (auto it = frame_.rbegin(); it != frame_.rend(); ++it) {
      if (!it->control.SameControl(c)) continue;
      if (it->action == A::Move) {
        it->control = c;
        return;
      }
      // A down or up of the same control ends the search, so a later move is added after it and
      // never merged into a move from before it.
      break;
    }
  }
  RecordedEvent e;
  e.stamp = stamper_.last();
  e.action = action;
  e.control = c;
  frame_.push_back(e);
}

InputRecorder::Finger* InputRecorder::FindFinger(const PointerKey& key) {
  for (Finger& f : fingers_)
    if (f.key == key) return &f;
  return nullptr;
}

RecordedControl InputRecorder::TouchControl(const Finger& f) const {
  RecordedControl c;
  c.kind = RecordedControl::Kind::Touch;
  c.finger = f.number;
  ScreenToRecordingCanvas(f.position, screenHeight_, c.x, c.y);
  return c;
}

void InputRecorder::ReleasePad() {
  RecordedControl c;
  c.kind = RecordedControl::Kind::PadButton;
  for (GamepadButton b : pad_) {
    c.padButton = b;
    Add(RecordedEvent::Action::Up, c);
  }
  pad_.clear();
  RecordedControl a;
  a.kind = RecordedControl::Kind::PadAxis;
  for (size_t i = 0; i < axes_.size(); ++i) {
    if (axes_[i] == 0) continue;
    axes_[i] = 0;
    a.axis = static_cast<GamepadAxis>(i);
    a.value = 0;
    Add(RecordedEvent::Action::Move, a);
  }
}

void InputRecorder::ReleaseAll() {
  RecordedControl c;
  c.kind = RecordedControl::Kind::Key;
  for (KeyCode k : keys_) {
    c.key = k;
    Add(RecordedEvent::Action::Up, c);
  }
  keys_.clear();
  ReleasePad();
  for (const Finger& f : fingers_) Add(RecordedEvent::Action::Cancel, TouchControl(f));
  fingers_.clear();
}

void InputRecorder::Take(const InputEvent& e, int screenHeight) {
  using A = RecordedEvent::Action;
  using K = InputEvent::Kind;
  // Set before the switch because TouchControl scales with it, also for the cancels that
  // ReleaseAll adds.
  screenHeight_ = screenHeight;
  RecordedControl c;
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp: {
      if (RecordedKeyName(e.key).empty()) return;  // mouse buttons: recorded as touches
      const bool down = e.kind == K::KeyDown;
      // As the module does: a press of a held key, or a release of a free one, changes nothing.
      if (down ? !keys_.insert(e.key).second : keys_.erase(e.key) == 0) return;
      c.kind = RecordedControl::Kind::Key;
      c.key = e.key;
      Add(down ? A::Down : A::Up, c);
      return;
    }
    case K::PadDown:
    case K::PadUp: {
      if (static_cast<size_t>(e.padButton) >= static_cast<size_t>(GamepadButton::Count)) return;
      const bool down = e.kind == K::PadDown;
      if (down ? !pad_.insert(e.padButton).second : pad_.erase(e.padButton) == 0) return;
      c.kind = RecordedControl::Kind::PadButton;
      c.padButton = e.padButton;
      Add(down ? A::Down : A::Up, c);
      return;
    }
    case K::PadAxis: {
      const auto i = static_cast<size_t>(e.axis);
      if (i >= axes_.size()) return;
      // The reader refuses axis values outside -1 to 1. Comparing after the clamp also drops a
      // change from 1.0 to 1.2, which is none here.
      const float v = std::clamp(e.value, -1.0f, 1.0f);
      if (v == axes_[i]) return;
      axes_[i] = v;
      c.kind = RecordedControl::Kind::PadAxis;
      c.axis = e.axis;
      c.value = v;
      Add(A::Move, c);
      return;
    }
    case K::PadCount:
      if (e.value <= 0) ReleasePad();
      return;
    case K::Sensor:
      if (tilt_ && *tilt_ == e.vector) return;
      tilt_ = e.vector;
      c.kind = RecordedControl::Kind::Tilt;
      c.tilt = e.vector;
      Add(A::Move, c);
      return;
    case K::PointerDown:
    case K::PointerMove: {
      Finger* f = FindFinger(e.pointer);
      if (!f) {
        // A move of a pointer that is not down is nothing to the touch list.
        if (e.kind == K::PointerMove) return;
        // The lowest free number is taken: with fingers 1 and 3 down, the next is 2. A finger past
        // kMaxFingers is not stored, so its moves and its up find no entry and are dropped too.
        int number = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [number](const Finger& g) { return g.number == number; }))
          ++number;
        if (number > RecordedControl::kMaxFingers) return;
        fingers_.push_back({e.pointer, number, e.position});
        Add(A::Down, TouchControl(fingers_.back()));
        return;
      }
      // A down of a finger that is down already only moves it.
      if (f->position == e.position) return;
      f->position = e.position;
      Add(A::Move, TouchControl(*f));
      return;
    }
    case K::PointerUp:
    case K::PointerCancel: {
      Finger* f = FindFinger(e.pointer);
      if (!f) return;
      // With a NaN x the event brings no position, and the finger ends where it was last seen.
      if (!std::isnan(e.position.x)) f->position = e.position;
      Add(e.kind == K::PointerUp ? A::Up : A::Cancel, TouchControl(*f));
      // f points into fingers_, so the entry is erased only after its control has been recorded.
      std::erase_if(fingers_, [&](const Finger& g) { return g.key == e.pointer; });
      return;
    }
    case K::ReleaseAll:
      ReleaseAll();
      return;
    case K::MouseMove:
      return;  // the game reads the mouse through the touches it makes
  }
}

}  // namespace engine
