// Renderer figures: a city block of 2,000 static boxes in 8 materials, seen from street
// level at 1280 × 720 with sun shadows and fog, on the software renderer (SDL's offscreen
// driver on Mesa llvmpipe) and on the null backend (the scene side alone).
// Target: at most 300 draw calls per frame (all passes); the frame time is reported beside.
#include <benchmark/benchmark.h>

#include "city_block.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"

namespace {

using namespace engine;

constexpr int kDrawCallBudget = 300;

void Report(benchmark::State& state, const RenderSystem& rs) {
  const RenderStats& s = rs.stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["scene_draws"] = s.sceneDrawCalls;
  state.counters["shadow_draws"] = s.shadowDrawCalls;
  state.counters["batches"] = s.staticBatches;
  state.counters["triangles"] = static_cast<double>(s.triangles);
  if (s.drawCalls > kDrawCallBudget)
    state.SkipWithError(("draw calls over budget: " + std::to_string(s.drawCalls)).c_str());
}

void BM_CityBlockSoftwareGL(benchmark::State& state) {
  Engine engine;
  std::string why;
  Window* window = kbbench::OpenHiddenWindow(engine, why);
  if (!window) {
    state.SkipWithError(("no OpenGL window: " + why).c_str());
    return;
  }
  RenderOptions ro;
  ro.shadows = state.range(0) != 0;
  RenderSystem& rs = AddRenderSystem(engine, window, ro);
  kbbench::BuildCityBlock(engine);
  engine.Tick(1.0 / 60.0);  // builds the batches and uploads them
  for (auto _ : state) {
    engine.Tick(1.0 / 60.0);
    rs.WaitForGpu();
  }
  Report(state, rs);
  state.counters["width"] = window->width();
  state.counters["height"] = window->height();
}
// Argument: sun shadows on (1) or off (0).
BENCHMARK(BM_CityBlockSoftwareGL)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BM_CityBlockSceneSideOnly(benchmark::State& state) {
  Engine engine;
  RenderSystem& rs = AddRenderSystem(engine, nullptr);
  kbbench::BuildCityBlock(engine);
  engine.Tick(1.0 / 60.0);
  for (auto _ : state) engine.Tick(1.0 / 60.0);
  Report(state, rs);
}
BENCHMARK(BM_CityBlockSceneSideOnly)->Unit(benchmark::kMillisecond);

}  // namespace
