#pragma once
// The game as the executable builds it for a headless drive (the same modules in the same
// order, the build list, the drive options set as the command line sets them), with the
// input of the run recorded to a file, played back from one, or both.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/drive_result.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/input/input_recording.h"
#include "tests/support/temp_dir.h"

namespace engine {
class InputModule;
class InputRecorder;
class InputReplay;
}  // namespace engine

namespace kbtest {

class ReplayGame {
 public:
  // A drive of `drive` (map, route, bus, steering ...), seed 1, on a profile of its own.
  // `recordTo`: write the run's input there; `replay`: play these events.
  ReplayGame(const app::Options& drive, const std::string& recordTo,
             std::optional<std::vector<engine::RecordedEvent>> replay);
  ~ReplayGame();

  // One 60 Hz frame.
  void Frame();
  // Frames until the replay's end line has run; false when `maxFrames` pass first.
  bool RunToReplayEnd(int maxFrames);
  // Writes the recording's end; false when it could not be written.
  bool FinishRecording();

  engine::Engine& engine() { return *engine_; }
  engine::InputModule& input() { return *input_; }
  long long frames() const { return frames_; }
  std::string ResultLine() const { return result_->Line(); }
  // Where the drive's bus is, or nullopt before the drive has one.
  std::optional<engine::Vec3> BusPosition() const;
  std::optional<float> BusDistance() const;

 private:
  TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  engine::InputModule* input_ = nullptr;
  engine::InputRecorder* recorder_ = nullptr;
  engine::InputReplay* replay_ = nullptr;
  std::unique_ptr<app::DriveResult> result_;
  long long frames_ = 0;
};

}  // namespace kbtest
