// Engine core figures: a frame of many components, and instantiating a large template.
// Targets: a frame of 10,000 components with empty Update and LateUpdate at most 0.5 ms;
// a 1,000-object template instantiated in at most 5 ms.
#include <benchmark/benchmark.h>

#include "engine/assets/object_template.h"
#include "engine/core/engine.h"

namespace {

class Empty : public engine::Component {
 public:
  void Update() override { benchmark::ClobberMemory(); }
  void LateUpdate() override { benchmark::ClobberMemory(); }
};

class Tagged : public engine::Component {
 public:
  int value = 0;
  engine::Ref<engine::Object> other;
  template <class F>
  static void Reflect(F& f) {
    f.Field("value", &Tagged::value);
    f.Field("other", &Tagged::other);
  }
};
KB_COMPONENT(Tagged)

void BM_FrameOf10000Components(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < 10000; ++i) engine.CreateObject("o").AddComponent<Empty>();
  engine.Tick(1.0 / 60.0);
  for (auto _ : state) engine.Tick(1.0 / 60.0);
  state.counters["components"] = 10000;
}
BENCHMARK(BM_FrameOf10000Components)->Unit(benchmark::kMillisecond);

// Appends rather than prepends: g++ 12 warns (falsely) about "literal" + std::string at -O2.
std::string Numbered(const char* prefix, int n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

void BM_Instantiate1000ObjectTemplate(benchmark::State& state) {
  // 10 groups of 99 children, each object with a component that refers to its group.
  engine::Json children = engine::Json::array();
  for (int g = 0; g < 10; ++g) {
    engine::Json kids = engine::Json::array();
    for (int k = 0; k < 99; ++k)
      kids.push_back(
          {{"name", Numbered("p", k)},
           {"position", {k, 0, g}},
           {"components",
            {{{"type", "Tagged"}, {"value", k}, {"other", {{"ref", Numbered("g", g)}}}}}}});
    children.push_back({{"name", Numbered("g", g)}, {"children", kids}});
  }
  const engine::Json data = {{"name", "root"}, {"children", children}};
  engine::ErrorList errors;
  auto t = engine::ObjectTemplate::Parse(data, "bench", errors);
  if (!t) {
    state.SkipWithError("template did not parse");
    return;
  }
  engine::Engine engine;
  for (auto _ : state) {
    engine::Object* root = engine::Instantiate(*t, engine);
    state.PauseTiming();
    engine.DestroyImmediate(*root);
    engine.Tick(0);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(t->objectCount());
}
BENCHMARK(BM_Instantiate1000ObjectTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
