#pragma once
// Writes every input event the input module applies, frame by frame, in the text form of
// input_recording.h: keys, gamepad buttons and axes, fingers (the mouse's too) and the
// acceleration sensor. Lost focus and an unplugged gamepad become the ups (and cancels) they
// cause. Several moves of one finger or axis within a frame are written as the last one, the
// only one the frame sees. Each frame's lines are flushed at once, so a run that dies keeps
// what it recorded; Finish writes the end line at the last frame.
//
// Add it after the input module: it reads what that module's PollEvents applied.
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/module.h"
#include "engine/input/input_event.h"
#include "engine/input/input_recording.h"

namespace engine {

class InputModule;

class InputRecorder : public EngineModule {
 public:
  // `header` lines are written first, each as a comment.
  InputRecorder(InputModule& input, std::unique_ptr<std::ostream> out,
                const std::vector<std::string>& header = {});
  ~InputRecorder() override;

  void PollEvents(Engine& engine) override;

  // Writes the end line (at the last frame seen) and flushes; later frames are not recorded.
  // False when the recording could not be written in full (the log says so).
  bool Finish();
  // Events written so far.
  long long eventCount() const { return written_; }

 private:
  struct Finger {
    PointerKey key;
    int number = 1;
    Vec2 position{0, 0};
  };

  void Take(const InputEvent& e, int screenHeight);
  void Add(RecordedEvent::Action action, const RecordedControl& c);
  void ReleaseAll();
  void ReleasePad();
  Finger* FindFinger(const PointerKey& key);
  RecordedControl TouchControl(const Finger& f) const;
  void Write(const std::string& line);

  InputModule& input_;
  std::unique_ptr<std::ostream> out_;
  FrameStamper stamper_;
  std::vector<RecordedEvent> frame_;  // this frame's events, being gathered
  std::set<KeyCode> keys_;
  std::set<GamepadButton> pad_;
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
  std::vector<Finger> fingers_;
  std::optional<Vec3> tilt_;
  int screenHeight_ = 0;
  long long written_ = 0;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace engine
