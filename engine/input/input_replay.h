#pragma once
// Plays a recording (input_recording.h) back through the input module's injection API, so
// that each event is applied in the frame whose stamp it carries, exactly as a key, a button
// or a finger would be: with the same fixed step and seed, the run is the recorded one. A
// recording made in real time lands each event in the first frame at or after its time.
//
// Add it just before the input module: its PollEvents queues the frame's events, which the
// input module's PollEvents then applies in the same frame.
#include <array>
#include <vector>

#include "engine/core/module.h"
#include "engine/input/input_recording.h"

namespace engine {

class InputModule;

class InputReplay : public EngineModule {
 public:
  explicit InputReplay(std::vector<RecordedEvent> events);

  void PollEvents(Engine& engine) override;

  // The frame of the recording's end line has begun: the recorded run ended after it.
  bool ended() const { return ended_; }
  // Every line has been fed.
  bool done() const { return next_ >= events_.size(); }
  bool hasEnd() const {
    return !events_.empty() && events_.back().action == RecordedEvent::Action::End;
  }

 private:
  struct Finger {
    int handle = 0;  // the injected touch's handle, 0 when the finger is up
    Vec2 position{0, 0};
  };

  void Feed(InputModule& input, const RecordedEvent& e, int screenHeight);

  std::vector<RecordedEvent> events_;
  size_t next_ = 0;
  FrameStamper stamper_;
  std::array<Finger, RecordedControl::kMaxFingers + 1> fingers_{};
  bool ended_ = false;
};

}  // namespace engine
