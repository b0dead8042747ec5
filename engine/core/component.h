#pragma once
// The base of every scene component. The engine calls the overridden callbacks in the frame
// order of the engine (see engine.h); any exception thrown from one is logged with the
// component's type and the callback's name and the frame goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/collision.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Engine;
class Object;
class Transform;
class Component;

// The callbacks the engine sweeps every frame (OnWillRenderObject: over what a camera sees).
// A component type that keeps the empty default of one is left out of that sweep, so that
// thousands of scenery components cost nothing per frame.
enum FrameCallback : std::uint8_t {
  kFixedUpdateCallback = 1,
  kUpdateCallback = 2,
  kLateUpdateCallback = 4,
  kOnGuiCallback = 8,
  kOnWillRenderObjectCallback = 16,
  kAllFrameCallbacks = 31,
};

// True when T's callback found by name lookup is the base's empty one. Anything else
// (an override anywhere on the way, an overload, a private one) counts as overridden.
#define KB_INHERITS_EMPTY(T, name)                                      \
  requires {                                                            \
    requires std::is_same_v<decltype(&T::name), void (Component::*)()>; \
  }

// Which per-frame callbacks T overrides, known from its type alone.
template <class T>
constexpr std::uint8_t FrameCallbacksOf() {
  std::uint8_t mask = 0;
  if constexpr (!KB_INHERITS_EMPTY(T, FixedUpdate)) mask |= kFixedUpdateCallback;
  if constexpr (!KB_INHERITS_EMPTY(T, Update)) mask |= kUpdateCallback;
  if constexpr (!KB_INHERITS_EMPTY(T, LateUpdate)) mask |= kLateUpdateCallback;
  if constexpr (!KB_INHERITS_EMPTY(T, OnGUI)) mask |= kOnGuiCallback;
  if constexpr (!KB_INHERITS_EMPTY(T, OnWillRenderObject)) mask |= kOnWillRenderObjectCallback;
  return mask;
}
#undef KB_INHERITS_EMPTY

// Makes a component of type T that the engine knows the per-frame callbacks of. A component
// made any other way is swept for every callback.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Callbacks, each optional.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnGUI() {}
  virtual void OnWillRenderObject() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  Object& object() const { return *object_; }
  Transform& transform() const { return *transform_; }  // the object's, kept at hand
  Engine& engine() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  inline bool isActiveAndEnabled() const;  // defined in object.h
  bool started() const { return started_; }
  bool destroyed() const { return !lifetime_.alive(); }

  // Routines (C++20 coroutines owned by this component; they stop when its object is
  // deactivated or destroyed).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Calls fn after delay seconds of scaled time; repeating every period when period > 0.
  InvokeId Invoke(std::function<void()> fn, float delay);
  InvokeId InvokeRepeating(std::function<void()> fn, float delay, float period);
  void CancelInvoke();
  void CancelInvoke(InvokeId id);
  bool IsInvoking() const;

  const Lifetime& lifetime() const { return lifetime_; }
  std::string_view typeName() const;
  // False only when this component's type keeps the empty default of that callback.
  bool HasFrameCallback(FrameCallback callback) const { return (frameCallbacks_ & callback) != 0; }

 private:
  friend class Object;
  friend class Engine;
  template <class T, class... Args>
  friend std::unique_ptr<T> MakeComponent(Args&&... args);

  Object* object_ = nullptr;
  Transform* transform_ = nullptr;
  Lifetime lifetime_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool constructing_ = false;   // waiting for its construction scope to close
  bool enabledCalled_ = false;  // OnEnable was delivered and OnDisable not yet
  size_t registryIndex_ = 0;
  std::uint8_t frameCallbacks_ = kAllFrameCallbacks;  // FrameCallback bits swept per frame
};

template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  static_cast<Component&>(*c).frameCallbacks_ = FrameCallbacksOf<T>();
  return c;
}

}  // namespace engine
