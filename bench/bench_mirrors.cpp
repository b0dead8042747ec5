// What a mirror costs in a frame: the benchmarks' city block at 1280 × 720 on the software
// renderer (SDL's offscreen driver on Mesa llvmpipe), seen from street level as from a bus's
// driver's seat, with no mirror, with a bus mirror (its pass cropped to the mirror, as the
// buses have it, or over the whole view at the default texture size), with a wet road, and
// with the bus's street probe (a live cube map, one face a frame).
// The drive's budget: the street view with its mirrors keeps at least 15 frames a second.
#include <benchmark/benchmark.h>

#include <string>

#include "city_block.h"
#include "engine/core/object.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/rendering.h"
#include "game/bus/mirror_reflection.h"
#include "game/bus/realtime_cubemap.h"

namespace {

using namespace engine;
using game::MirrorReflection;

enum Setup { kNoMirror, kBusMirror, kWholeViewMirror, kWetRoad, kStreetProbe };

std::shared_ptr<Material> Shader(const char* name) {
  auto m = std::make_shared<Material>();
  m->shader = name;
  return m;
}

void AddBusMirror(Engine& engine, const Camera& eye, bool crop) {
  // Ahead and to the left of the driver, turned back towards them, as on the buses.
  const Transform& t = eye.transform();
  Object& o = engine.CreateObject("Mirror");
  o.SetLayer(MirrorReflection::kNeverReflected);
  o.transform().SetPosition(t.TransformPoint({-0.85f, -0.4f, 1.12f}));
  o.transform().SetRotation(t.rotation() * QuatFromEuler({6, -16, 0}));
  o.AddComponent<MeshFilter>().SetMesh(Primitives::Quad({0.24f, 0.4f}));
  o.AddComponent<MeshRenderer>().SetSharedMaterial(Shader("mirror"));
  auto& m = o.AddComponent<MirrorReflection>();
  m.m_NormalsFromMesh = true;
  m.m_CropToSurface = crop;
  m.m_TextureSize = crop ? 256 : 512;
}

void AddWetRoad(Engine& engine, const kbbench::CityBlock& city) {
  city.ground->SetSharedMaterial(Shader("planar_reflective"));
  auto corners = std::make_shared<Mesh>();
  corners->SetVertices({{-90, 0, -90}, {90, 0, -90}, {90, 0, 90}, {-90, 0, 90}});
  corners->SetTriangles({});
  Object& o = engine.CreateObject("WetRoad");
  o.SetLayer(MirrorReflection::kNeverReflected);
  o.transform().SetPosition(city.camera->transform().position() * Vec3(1, 0, 1));
  o.AddComponent<MeshFilter>().SetMesh(corners);
  o.AddComponent<MeshRenderer>().SetSharedMaterial(Shader("planar_reflective"));
  auto& m = o.AddComponent<MirrorReflection>();
  m.m_TextureSize = 256;
  m.m_HandOverGlobally = true;
}

void AddStreetProbe(Engine& engine, const Camera& eye) {
  Object& o = engine.CreateObject("StreetProbe");
  o.transform().SetPosition(eye.transform().position() + Vec3(0, 1.5f, 0));
  o.AddComponent<MeshRenderer>().SetSharedMaterial(Shader("reflective"));
  auto& probe = o.AddComponent<game::RealtimeCubemap>();
  probe.oneFacePerFrame = true;
}

void BM_StreetViewWithMirrorsSoftwareGL(benchmark::State& state) {
  Engine engine;
  std::string why;
  Window* window = kbbench::OpenHiddenWindow(engine, why);
  if (!window) {
    state.SkipWithError(("no OpenGL window: " + why).c_str());
    return;
  }
  RenderSystem& rs = AddRenderSystem(engine, window, RenderOptions{});
  const kbbench::CityBlock city = kbbench::BuildCityBlock(engine);
  const auto setup = static_cast<Setup>(state.range(0));
  if (setup == kBusMirror || setup == kWholeViewMirror)
    AddBusMirror(engine, *city.camera, setup == kBusMirror);
  if (setup == kWetRoad) AddWetRoad(engine, city);
  if (setup == kStreetProbe) AddStreetProbe(engine, *city.camera);
  engine.Tick(1.0 / 60.0);  // builds the batches and uploads them
  for (auto _ : state) {
    engine.Tick(1.0 / 60.0);
    rs.WaitForGpu();
  }
  static const char* const kNames[] = {"no mirror", "bus mirror", "mirror over the whole view",
                                       "wet road", "street probe"};
  state.SetLabel(kNames[setup]);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["passes"] = rs.stats().cameraPasses;
  state.counters["draw_calls"] = rs.stats().drawCalls;
  state.counters["width"] = window->width();
}
BENCHMARK(BM_StreetViewWithMirrorsSoftwareGL)
    ->DenseRange(kNoMirror, kStreetProbe)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
