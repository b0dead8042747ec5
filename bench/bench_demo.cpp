// Demo-drive figures. Targets: a headless demo drive of map 1 route 0 runs at least 100
// simulated seconds per wall-clock second on one core, in at most 400 MB of peak memory;
// building the gameplay scene (map, route, bus, weather, pieces) takes at most 500 ms.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "engine/core/engine.h"
#include "game/demo/demo_driver.h"
#include "headless_game.h"

namespace {

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_DemoDriveMap1Route0(benchmark::State& state) {
  double game = 0, wall = 0;
  for (auto _ : state) {
    kbtest::HeadlessGame session;
    session.StartDrive(1, 0);
    const double start = session.engine().clock().time();
    const auto t0 = std::chrono::steady_clock::now();
    const bool finished = session.RunUntilFinished(1500);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    game += session.engine().clock().time() - start;
    if (!finished) state.SkipWithError("the demo drive did not finish");
    if (session.driver()) state.SetLabel(session.driver()->ResultLine());
  }
  state.counters["sim_rate_x"] = wall > 0 ? game / wall : 0;
  state.counters["game_s"] = game / static_cast<double>(state.iterations());
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_DemoDriveMap1Route0)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BuildGameplayScene(benchmark::State& state) {
  for (auto _ : state) {
    kbtest::HeadlessGame session;
    const auto t0 = std::chrono::steady_clock::now();
    session.StartDrive(1, 0);
    const bool built = session.RunUntilBuilt();
    // The map's pieces replace their placeholders in the scene's first frames.
    session.engine().Tick(1.0 / 60);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (!built) state.SkipWithError("the gameplay scene has no bus");
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_BuildGameplayScene)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
