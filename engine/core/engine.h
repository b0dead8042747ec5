#pragma once
// The engine: the scene objects, the clocks, the routines, the scenes and the modules, and
// the frame that runs them. One frame, in order:
//   1. input events (modules' PollEvents)
//   2. Start for every component that has not started
//   3. as many physics steps as the fixed-step accumulator owes, each: every FixedUpdate,
//      then the modules' FixedStep (the physics step with its trigger and collision callbacks)
//   4. every Update
//   5. routines and delayed calls that are due
//   6. every LateUpdate
//   7. rendering: modules' RenderScene (OnWillRenderObject, cameras), every OnGUI, the overlay
//   8. end of frame: deferred destroys, then a pending scene load
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/module.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"

namespace engine {

struct EngineOptions {
  std::uint64_t seed = 1;
  float fixedDeltaTime = 0.02f;
  // At most this many physics steps run in one frame; time owed beyond that is dropped so
  // that a slow frame cannot snowball into ever slower ones.
  int maxFixedStepsPerFrame = 8;
};

// The stages of a frame, as timed by Engine::Tick. The Starts run at a frame's start are their
// own stage; those run between physics steps count with the steps. Update includes the due
// routines; UI is every OnGUI and the modules' overlay, which ends by presenting the frame.
enum class FrameStage {
  Input,
  Start,
  FixedSteps,
  Update,
  LateUpdate,
  Render,
  Ui,
  EndOfFrame,
  Count
};
constexpr size_t kFrameStageCount = static_cast<size_t>(FrameStage::Count);
// "input", "start", "fixed", "update", "late_update", "render", "ui", "end_of_frame".
const char* FrameStageName(FrameStage stage);

// Wall-clock seconds spent in each stage of every frame so far (steady clock).
struct FrameStageTimes {
  std::array<double, kFrameStageCount> seconds{};
  long long frames = 0;
  double total() const;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running; the static facades (Time, Random, Object::Find, Resources,
  // PlayerPrefs ...) go through it. Null when none exists.
  static Engine* Current();

  // A number no earlier engine of this process had: state kept for one run of the engine
  // (a service's instance, say) compares it to know it belongs to an earlier run.
  std::uint64_t runId() const { return runId_; }

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  RandomSource& random() { return random_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }

  // Modules: owned here, called in the order they were added.
  template <class M, class... Args>
  M& AddModule(Args&&... args) {
    auto m = std::make_unique<M>(std::forward<Args>(args)...);
    M& ref = *m;
    modules_.push_back(std::move(m));
    return ref;
  }
  template <class M>
  M* GetModule() const {
    for (const auto& m : modules_)
      if (auto* t = dynamic_cast<M*>(m.get())) return t;
    return nullptr;
  }

  // Objects
  Object& CreateObject(std::string name = "Object", Transform* parent = nullptr);
  // Destroys at the end of this frame (or after delay seconds of scaled time).
  void Destroy(Object& object, float delay = 0);
  void Destroy(Component& component, float delay = 0);
  // Destroys now: handles turn null at once and OnDisable/OnDestroy run before this returns.
  void DestroyImmediate(Object& object);
  void DestroyImmediate(Component& component);
  // The object's whole hierarchy survives scene loads.
  void DontDestroyOnLoad(Object& object);

  Object* Find(std::string_view name) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (!c || c->destroyed()) continue;
      if (!includeInactive && !c->object().activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_) {
      if (!c || c->destroyed()) continue;
      if (!includeInactive && !c->object().activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  size_t objectCount() const { return objects_.size(); }
  std::vector<Object*> rootObjects() const;

  // While a construction scope is open (templates being instantiated), new components wait
  // for Awake and OnEnable until the outermost scope closes, so that their fields and
  // references are filled first.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Engine& e) : engine_(e) { ++engine_.constructionDepth_; }
    ~ConstructionScope() { engine_.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Engine& engine_;
  };

  // Runs one frame of the given real duration.
  void Tick(double unscaledDeltaTime);
  // Where the frames' time went so far.
  const FrameStageTimes& stageTimes() const { return stageTimes_; }
  void SetApplicationPaused(bool paused);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // True while the engine is shutting down.
  bool quitting() const { return quitting_; }
  // Objects given a new parent so far: caches of who is below whom check it.
  std::uint64_t reparents() const { return reparents_; }
  void NoteReparent() { ++reparents_; }

  // Runs one callback of one component; an exception is logged with the component's type and
  // the callback's name and does not leave this call.
  template <class F>
  void Call(Component& c, const char* callback, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      LogCallbackError(c, callback, e.what());
    } catch (...) {
      LogCallbackError(c, callback, "unknown exception");
    }
  }

 private:
  friend class Object;
  friend class Component;
  friend class SceneManager;

  struct DelayedDestroy {
    Ref<Object> object;
    Ref<Component> component;
    double due;
  };

  void Register(Component& c);
  void Activate(Component& c);    // Awake (once) and OnEnable when active and enabled
  void Deactivate(Component& c);  // OnDisable when it had been enabled
  void ObjectsActivationChanged(const std::vector<Object*>& changed, bool nowActive);
  void EndConstruction();
  void RunPendingStarts();
  // Every started, enabled, active component of `list`, in frame order.
  template <class F>
  void ForEachLive(const std::vector<Component*>& list, const char* callback, F&& f);
  void ProcessDestroys();
  void FreeDead();
  void UnloadSceneObjects();
  void DestroyEverything();
  void LogCallbackError(const Component& c, const char* callback, const char* what) const;

  EngineOptions options_;
  Clock clock_;
  RandomSource random_;
  RoutineScheduler routines_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<EngineModule>> modules_;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> components_;  // frame order; null slots are compacted at frame end
  // The components whose type overrides each per-frame callback, in frame order. Destroyed
  // ones stay (their memory too) until the end of the frame.
  std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_, guiCallers_;
  size_t nullSlots_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  bool pendingStartDirty_ = false;
  std::vector<Ref<Object>> deadComponentOwners_;
  std::vector<Ref<Component>> constructed_;
  int constructionDepth_ = 0;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::unique_ptr<Object>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  double fixedAccumulator_ = 0;
  FrameStageTimes stageTimes_;
  bool quitRequested_ = false;
  bool quitting_ = false;
  Engine* previous_ = nullptr;
  std::uint64_t runId_ = 0;
  std::uint64_t reparents_ = 0;
};

// Static facades over the running engine, in the manner of the game's code.
namespace Time {
double time();
double unscaledTime();
double realtimeSinceStartup();
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
std::int64_t frameCount();
}  // namespace Time

namespace Random {
int Range(int min, int max);
float Range(float min, float max);
float value();
Vec3 insideUnitSphere();
}  // namespace Random

void Destroy(Object& object, float delay = 0);
void Destroy(Component& component, float delay = 0);
void DestroyImmediate(Object& object);
void DestroyImmediate(Component& component);
void DontDestroyOnLoad(Object& object);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  Engine* e = Engine::Current();
  return e ? e->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Engine* e = Engine::Current();
  return e ? e->FindObjectOfType<T>(includeInactive) : nullptr;
}

}  // namespace engine
