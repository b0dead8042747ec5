#include "engine/core/engine.h"

#include <atomic>
#include <chrono>
#include <numeric>

#include "engine/core/run_state.h"

namespace engine {
namespace {
// The running engine. Engines nest (a test may create one inside another's lifetime); the
// newest is current until it ends.
Engine* g_current = nullptr;
std::atomic<std::uint64_t> g_runs{0};
}  // namespace

Engine* Engine::Current() {
  return g_current;
}

Engine::Engine(EngineOptions options)
    : options_(options), random_(options.seed), routines_(clock_), scenes_(*this) {
  clock_.SetFixedDeltaTime(options.fixedDeltaTime);
  previous_ = g_current;
  g_current = this;
  runId_ = ++g_runs;
  ResetRunState();
}

Engine::~Engine() {
  quitting_ = true;
  DestroyEverything();
  // Modules go last: objects being destroyed still talk to them.
  while (!modules_.empty()) modules_.pop_back();
  if (g_current == this) g_current = previous_;
}

void Engine::LogCallbackError(const Component& c, const char* callback, const char* what) const {
  Log::Error(std::string(c.typeName()) + "." + callback + " on '" + c.object().name() +
             "': " + what);
}

// ---- objects --------------------------------------------------------------------------

Object& Engine::CreateObject(std::string name, Transform* parent) {
  auto o = std::make_unique<Object>(*this, std::move(name));
  Object& ref = *o;
  ref.sceneId_ = scenes_.activeSceneId();
  ref.index_ = objects_.size();
  objects_.push_back(std::move(o));
  if (parent) ref.transform_.SetParent(parent, false);
  return ref;
}

std::vector<Object*> Engine::rootObjects() const {
  std::vector<Object*> out;
  for (const auto& o : objects_)
    if (!o->transform_.parent()) out.push_back(o.get());
  return out;
}

Object* Engine::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

void Engine::Register(Component& c) {
  c.registryIndex_ = components_.size();
  components_.push_back(&c);
  if (c.frameCallbacks_ & kFixedUpdateCallback) fixedUpdaters_.push_back(&c);
  if (c.frameCallbacks_ & kUpdateCallback) updaters_.push_back(&c);
  if (c.frameCallbacks_ & kLateUpdateCallback) lateUpdaters_.push_back(&c);
  if (c.frameCallbacks_ & kOnGuiCallback) guiCallers_.push_back(&c);
  if (constructionDepth_ > 0) {
    c.constructing_ = true;
    constructed_.emplace_back(&c);
  } else if (c.object_->activeInHierarchy()) {
    Activate(c);
  }
}

void Engine::Activate(Component& c) {
  if (c.destroyed() || c.constructing_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    Call(c, "Awake", [&] { c.Awake(); });
  }
  if (!c.destroyed() && c.enabled_ && !c.enabledCalled_ && c.object_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    // Due a Start once it is enabled: a component that waits inactive (a pool's spare
    // objects) is not looked at by every sweep meanwhile.
    if (!c.started_) {
      pendingStart_.emplace_back(&c);
      pendingStartDirty_ = true;
    }
    Call(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void Engine::Deactivate(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  Call(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::ObjectsActivationChanged(const std::vector<Object*>& changed, bool nowActive) {
  std::vector<Ref<Object>> objects(changed.begin(), changed.end());
  for (const Ref<Object>& ref : objects) {
    Object* o = ref.get();
    if (!o || o->activeInHierarchy_ != nowActive) continue;
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed()) continue;
      if (nowActive) {
        Activate(c);
      } else {
        Deactivate(c);
        routines_.StopAll(c);
      }
      if (o->destroyed() || o->activeInHierarchy_ != nowActive) break;
    }
  }
}

void Engine::EndConstruction() {
  if (--constructionDepth_ > 0) return;
  std::vector<Ref<Component>> list;
  list.swap(constructed_);
  for (const Ref<Component>& ref : list)
    if (Component* c = ref.get()) c->constructing_ = false;
  for (const Ref<Component>& ref : list) {
    Component* c = ref.get();
    if (c && c->object_->activeInHierarchy()) Activate(*c);
  }
}

void Engine::Destroy(Object& object, float delay) {
  if (object.destroyed()) return;
  if (delay > 0)
    delayedDestroys_.push_back({Ref<Object>(object), {}, clock_.time() + delay});
  else
    destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component& component, float delay) {
  if (component.destroyed()) return;
  if (delay > 0)
    delayedDestroys_.push_back({{}, Ref<Component>(component), clock_.time() + delay});
  else
    componentDestroyQueue_.emplace_back(component);
}

void Engine::DestroyImmediate(Component& c) {
  if (c.destroyed()) return;
  Object& o = *c.object_;
  if (o.activeInHierarchy()) Deactivate(c);
  if (c.awoken_) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
  if (c.destroyed()) return;
  routines_.StopAll(c);
  routines_.CancelInvoke(c);
  components_[c.registryIndex_] = nullptr;
  ++nullSlots_;
  c.lifetime_.End();
  ++o.componentsVersion_;
  deadComponentOwners_.emplace_back(o);
}

void Engine::DestroyImmediate(Object& o) {
  if (o.destroyed()) return;
  const std::vector<Transform*> kids = o.transform_.children();
  for (Transform* k : kids) DestroyImmediate(k->object());
  if (o.destroyed()) return;

  const bool wasActive = o.activeInHierarchy_;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.destroyed() && wasActive) Deactivate(c);
  }
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.destroyed() && c.awoken_) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  if (o.destroyed()) return;
  for (const auto& cp : o.components_) {
    Component& c = *cp;
    if (c.destroyed()) continue;
    routines_.StopAll(c);
    routines_.CancelInvoke(c);
    components_[c.registryIndex_] = nullptr;
    ++nullSlots_;
    c.lifetime_.End();
  }
  ++o.componentsVersion_;
  o.lifetime_.End();
  for (Transform* k : o.transform_.children()) k->parent_ = nullptr;
  o.transform_.children_.clear();
  o.transform_.DetachFromParent();

  // Swap-remove from the object list; the memory itself is released at the end of the frame,
  // because a callback of this very object may still be on the stack.
  const size_t idx = o.index_;
  std::unique_ptr<Object> owned = std::move(objects_[idx]);
  if (idx + 1 != objects_.size()) {
    objects_[idx] = std::move(objects_.back());
    objects_[idx]->index_ = idx;
  }
  objects_.pop_back();
  deadObjects_.push_back(std::move(owned));
}

void Engine::DontDestroyOnLoad(Object& object) {
  Object& root = object.transform().root().object();
  if (&root != &object)
    Log::Warning("DontDestroyOnLoad only works for root objects; keeping '" + root.name() +
                 "' with everything under it");
  root.sceneId_ = 0;
}

// ---- the frame ------------------------------------------------------------------------

template <class F>
void Engine::ForEachLive(const std::vector<Component*>& list, const char* callback, F&& f) {
  // Index loop over the length at the start: components added by a callback wait a frame.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || c->destroyed() || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_)
      continue;
    Call(*c, callback, [&] { f(*c); });
  }
}

void Engine::RunPendingStarts() {
  // Components created by a Start get theirs in the same sweep; the bound only guards
  // against a Start that creates a new object every time.
  for (int pass = 0; pass < 16 && pendingStartDirty_; ++pass) {
    pendingStartDirty_ = false;
    std::vector<Ref<Component>> list;
    list.swap(pendingStart_);
    for (Ref<Component>& ref : list) {
      Component* c = ref.get();
      if (!c || c->started_) continue;
      // One disabled again before its Start is listed again when it is enabled.
      if (c->awoken_ && !c->constructing_ && c->isActiveAndEnabled()) {
        c->started_ = true;
        Call(*c, "Start", [&] { c->Start(); });
      }
    }
  }
}

const char* FrameStageName(FrameStage stage) {
  static constexpr std::array<const char*, kFrameStageCount> kNames = {
      "input", "start", "fixed", "update", "late_update", "render", "ui", "end_of_frame"};
  const auto i = static_cast<size_t>(stage);
  return i < kNames.size() ? kNames[i] : "";
}

double FrameStageTimes::total() const {
  return std::accumulate(seconds.begin(), seconds.end(), 0.0);
}

void Engine::Tick(double unscaledDeltaTime) {
  // One steady-clock read at each stage boundary: nine a frame.
  using SteadyClock = std::chrono::steady_clock;
  SteadyClock::time_point mark = SteadyClock::now();
  const auto lap = [this, &mark](FrameStage stage) {
    const SteadyClock::time_point now = SteadyClock::now();
    stageTimes_.seconds[static_cast<size_t>(stage)] +=
        std::chrono::duration<double>(now - mark).count();
    mark = now;
  };
  ++stageTimes_.frames;
  clock_.BeginFrame(unscaledDeltaTime);

  for (auto& m : modules_) m->PollEvents(*this);
  lap(FrameStage::Input);
  RunPendingStarts();
  lap(FrameStage::Start);

  const float fixedDt = clock_.fixedDeltaTime();
  fixedAccumulator_ += clock_.deltaTime_;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= fixedDt && steps < options_.maxFixedStepsPerFrame) {
    clock_.fixedTime_ += fixedDt;
    clock_.inFixedStep_ = true;
    ForEachLive(fixedUpdaters_, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    for (auto& m : modules_) m->FixedStep(*this, fixedDt);
    clock_.inFixedStep_ = false;
    fixedAccumulator_ -= fixedDt;
    ++steps;
    RunPendingStarts();
  }
  if (fixedAccumulator_ >= fixedDt) fixedAccumulator_ = 0;  // owed beyond the cap: dropped
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  lap(FrameStage::FixedSteps);

  ForEachLive(updaters_, "Update", [](Component& c) { c.Update(); });
  routines_.Tick();
  lap(FrameStage::Update);
  ForEachLive(lateUpdaters_, "LateUpdate", [](Component& c) { c.LateUpdate(); });
  lap(FrameStage::LateUpdate);

  for (auto& m : modules_) m->RenderScene(*this);
  lap(FrameStage::Render);
  ForEachLive(guiCallers_, "OnGUI", [](Component& c) { c.OnGUI(); });
  for (auto& m : modules_) m->RenderOverlay(*this);
  lap(FrameStage::Ui);

  ProcessDestroys();
  scenes_.EndOfFrame();
  lap(FrameStage::EndOfFrame);
}

void Engine::SetApplicationPaused(bool paused) {
  ForEachLive(components_, "OnApplicationPause",
              [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::ProcessDestroys() {
  const double now = clock_.time();
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (it->due <= now) {
      if (it->object) destroyQueue_.push_back(it->object);
      if (it->component) componentDestroyQueue_.push_back(it->component);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // An OnDestroy may destroy more; keep going until the queues are empty.
  for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty());
       ++guard) {
    std::vector<Ref<Component>> comps;
    comps.swap(componentDestroyQueue_);
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyImmediate(*c);
    std::vector<Ref<Object>> objs;
    objs.swap(destroyQueue_);
    for (auto& r : objs)
      if (Object* o = r.get()) DestroyImmediate(*o);
  }
  FreeDead();
}

void Engine::FreeDead() {
  if (nullSlots_ > 0) {
    // Before the memory goes: the callback lists still point at destroyed components.
    const auto dead = [](const Component* c) { return c->destroyed(); };
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_, &guiCallers_})
      std::erase_if(*list, dead);
  }
  for (const Ref<Object>& owner : deadComponentOwners_) {
    Object* o = owner.get();
    if (!o) continue;
    auto& list = o->components_;
    for (auto& c : list)
      if (c && c->destroyed()) deadComponents_.push_back(std::move(c));
    std::erase(list, nullptr);
  }
  deadComponentOwners_.clear();
  deadComponents_.clear();
  deadObjects_.clear();
  if (nullSlots_ > 0) {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    nullSlots_ = 0;
  }
}

void Engine::UnloadSceneObjects() {
  for (auto& m : modules_) m->SceneUnloading(*this);
  for (Object* root : rootObjects()) {
    Ref<Object> r(root);
    if (r && root->sceneId_ != 0) DestroyImmediate(*root);
  }
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  std::erase_if(delayedDestroys_,
                [](const DelayedDestroy& d) { return !d.object && !d.component; });
  FreeDead();
}

void Engine::DestroyEverything() {
  for (auto& m : modules_) m->SceneUnloading(*this);
  for (Object* root : rootObjects()) {
    Ref<Object> r(root);
    if (r) DestroyImmediate(*root);
  }
  FreeDead();
}

// ---- facades --------------------------------------------------------------------------

namespace {
Engine& Running() {
  Engine* e = Engine::Current();
  if (!e) throw NullReferenceError("no engine is running");
  return *e;
}
}  // namespace

namespace Time {
double time() {
  return Running().clock().time();
}
double unscaledTime() {
  return Running().clock().unscaledTime();
}
double realtimeSinceStartup() {
  return Running().clock().realtimeSinceStartup();
}
float deltaTime() {
  return Running().clock().deltaTime();
}
float unscaledDeltaTime() {
  return Running().clock().unscaledDeltaTime();
}
float fixedDeltaTime() {
  return Running().clock().fixedDeltaTime();
}
float timeScale() {
  return Running().clock().timeScale();
}
void SetTimeScale(float scale) {
  Running().clock().SetTimeScale(scale);
}
std::int64_t frameCount() {
  return Running().clock().frameCount();
}
}  // namespace Time

namespace Random {
int Range(int min, int max) {
  return Running().random().Range(min, max);
}
float Range(float min, float max) {
  return Running().random().Range(min, max);
}
float value() {
  return Running().random().Value();
}
Vec3 insideUnitSphere() {
  return Running().random().InsideUnitSphere();
}
}  // namespace Random

void Destroy(Object& object, float delay) {
  object.engine().Destroy(object, delay);
}
void Destroy(Component& component, float delay) {
  component.engine().Destroy(component, delay);
}
void DestroyImmediate(Object& object) {
  object.engine().DestroyImmediate(object);
}
void DestroyImmediate(Component& component) {
  component.engine().DestroyImmediate(component);
}
void DontDestroyOnLoad(Object& object) {
  object.engine().DontDestroyOnLoad(object);
}

}  // namespace engine
