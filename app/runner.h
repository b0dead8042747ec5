#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {
class Engine;
}

namespace app {

struct RunLimits {
  std::optional<long long> frames;
  std::optional<double> seconds;  // of game time
  // Checked after every frame; the run ends when it returns true (the demo's end).
  std::function<bool()> until;
  // Called after every frame, before until, with the game time the run has taken so far.
  std::function<void(double gameSeconds)> afterFrame;
  // A fixed-step run that keeps to the wall clock (a multiplayer room, where the others drive
  // in real time): a frame that would run ahead of the clock waits for it.
  bool realTime = false;
};

struct RunStats {
  long long frames = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  double worstFrameMs = 0;
};

// A fixed frame time, as fast as the machine goes, until a limit or a quit: the headless run,
// and a windowed one that must repeat exactly (--fixed-step).
RunStats RunFixedStep(engine::Engine& engine, const RunLimits& limits,
                      double frameTime = 1.0 / 60.0);

// With a window: each frame lasts as long as it really took (vsync paces it), until a limit,
// a quit or the window closes. targetFrameRate > 0 caps the rate when vsync does not.
RunStats RunRealTime(engine::Engine& engine, const RunLimits& limits, int targetFrameRate);

}  // namespace app
