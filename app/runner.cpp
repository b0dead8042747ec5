#include "app/runner.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/engine.h"

namespace app {

RunStats RunFixedStep(engine::Engine& engine, const RunLimits& limits, double frameTime) {
  using Clock = std::chrono::steady_clock;
  RunStats stats;
  const auto start = Clock::now();
  const double startGame = engine.clock().time();
  // Paced runs: when this frame is due on the wall clock.
  auto due = start;
  const auto step =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameTime));
  while (!engine.quitRequested()) {
    if (limits.frames && stats.frames >= *limits.frames) break;
    if (limits.seconds && engine.clock().time() - startGame >= *limits.seconds - 1e-9) break;
    if (limits.realTime) {
      const auto now = Clock::now();
      if (now < due)
        std::this_thread::sleep_until(due);
      else if (now - due > std::chrono::milliseconds(250))
        due = now;  // a long frame (a scene load) is not made up for by a rush of frames
      due += step;
    }
    const auto t0 = Clock::now();
    engine.Tick(frameTime);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    stats.worstFrameMs = std::max(stats.worstFrameMs, ms);
    ++stats.frames;
    if (limits.afterFrame) limits.afterFrame(engine.clock().time() - startGame);
    if (limits.until && limits.until()) break;
  }
  stats.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  stats.gameSeconds = engine.clock().time() - startGame;
  return stats;
}

}  // namespace app

namespace app {

RunStats RunRealTime(engine::Engine& engine, const RunLimits& limits, int targetFrameRate) {
  using Clock = std::chrono::steady_clock;
  RunStats stats;
  const auto start = Clock::now();
  const double startGame = engine.clock().time();
  auto last = start;
  const auto minFrame = targetFrameRate > 0 ? std::chrono::duration<double>(1.0 / targetFrameRate)
                                            : std::chrono::duration<double>(0);
  while (!engine.quitRequested()) {
    if (limits.frames && stats.frames >= *limits.frames) break;
    if (limits.seconds && engine.clock().time() - startGame >= *limits.seconds - 1e-9) break;
    const auto now = Clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    engine.Tick(stats.frames == 0 ? 1.0 / 60.0 : dt);
    const auto spent = Clock::now() - now;
    stats.worstFrameMs =
        std::max(stats.worstFrameMs, std::chrono::duration<double, std::milli>(spent).count());
    if (spent < minFrame) std::this_thread::sleep_for(minFrame - spent);
    ++stats.frames;
    if (limits.afterFrame) limits.afterFrame(engine.clock().time() - startGame);
    if (limits.until && limits.until()) break;
  }
  stats.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  stats.gameSeconds = engine.clock().time() - startGame;
  return stats;
}

}  // namespace app
