#include "app/soak_session.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/pool/pool_manager.h"
#include "engine/pool/spawn_pool.h"
#include "game/profile/level.h"
#include "game/profile/weather.h"
#include "game/traffic/ai_traffic.h"

namespace app {

SoakSession::SoakSession(engine::Engine& engine, int map, int firstWeather, double segmentSeconds)
    : engine_(engine),
      map_(map),
      weather_(firstWeather),
      segmentSeconds_(segmentSeconds),
      nextSegmentEnd_(segmentSeconds),
      midSegmentAt_(segmentSeconds / 2) {}

double SoakSession::ResidentMegabytes() {
  // statm: total and resident size in pages.
  std::ifstream statm("/proc/self/statm");
  long long total = 0, resident = 0;
  if (!(statm >> total >> resident)) return 0;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string SoakSession::PoolSizes() const {
  const auto* registry = engine_.GetModule<engine::PoolManager>();
  if (!registry) return "-";
  std::vector<std::string> names = registry->names();
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) {
    const engine::SpawnPool* pool = registry->Find(name);
    if (!pool) continue;
    int total = 0;
    for (const engine::PoolTemplate& t : pool->templates) total += pool->TotalCount(t.name);
    // All the pool's instances, then those out of it (on the road, walking).
    text += (text.empty() ? "" : ",") + name + ":" + std::to_string(total) + "/" +
            std::to_string(pool->SpawnedCount());
  }
  return text.empty() ? "-" : text;
}

namespace {

// The main thread's processor time: unlike the wall clock, it does not count the time the
// thread waited for a processor, which on a shared machine swamps any change of the game's own.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

}  // namespace

void SoakSession::AfterFrame(double gameSeconds) {
  const auto now = std::chrono::steady_clock::now();
  const double cpuNow = ThreadCpuMs();
  if (started_) {
    const double ms = std::chrono::duration<double, std::milli>(now - lastFrame_).count();
    wallMs_ += ms;
    cpuMs_ += cpuNow - lastCpuMs_;
    worstMs_ = std::max(worstMs_, ms);
    ++frames_;
  }
  started_ = true;
  lastFrame_ = now;
  lastCpuMs_ = cpuNow;

  if (backToDriveAt_ >= 0 && gameSeconds >= backToDriveAt_) {
    // Into the free ride again, as the menu's free-ride buttons set it up.
    backToDriveAt_ = -1;
    game::Level::free_ride = 1;
    game::Level::multiplayer = 0;
    game::Level::map = map_;
    game::Level::freeride_weather = weather_;
    game::Level::loadGame = 1;
    engine_.scenes().LoadScene("LoadGameplay");
  }
  if (gameSeconds >= midSegmentAt_) {
    poolsMid_ = PoolSizes();
    midSegmentAt_ += segmentSeconds_;
  }
  if (gameSeconds >= nextSegmentEnd_) {
    EndSegment(gameSeconds);
    nextSegmentEnd_ += segmentSeconds_;
    // Off to the menu; the next drive has the next weather.
    weather_ = (weather_ + 1) % 8;
    game::Level::loadGame = 0;
    engine_.scenes().LoadScene("LoadGameplay");
    backToDriveAt_ = gameSeconds + kMenuSeconds;
  }
}

void SoakSession::Finish(double gameSeconds) {
  if (frames_ > 0) EndSegment(gameSeconds);
}

void SoakSession::EndSegment(double gameSeconds) {
  ++segment_;
  const game::AI_Traffic::Totals traffic = game::AI_Traffic::RunTotals();
  std::fprintf(stderr,
               "soak: segment=%d game_min=%.1f frames=%lld avg_frame_ms=%.3f cpu_frame_ms=%.3f "
               "worst_frame_ms=%.1f "
               "rss_mb=%.1f weather=%s pools_mid=%s pools=%s traffic_on_road=%d scene=%s\n",
               segment_, gameSeconds / 60.0, frames_, frames_ ? wallMs_ / double(frames_) : 0.0,
               frames_ ? cpuMs_ / double(frames_) : 0.0, worstMs_, ResidentMegabytes(),
               game::WeatherName(weather_).c_str(), poolsMid_.empty() ? "-" : poolsMid_.c_str(),
               PoolSizes().c_str(), traffic.on_road, engine_.scenes().activeSceneName().c_str());
  std::fflush(stderr);
  frames_ = 0;
  wallMs_ = cpuMs_ = worstMs_ = 0;
  poolsMid_.clear();
}

}  // namespace app
