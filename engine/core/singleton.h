#pragma once
// The base of the game's long-lived services. Instance finds the one existing component of
// type T or creates it, and keeps its object alive across scene loads. Once the instance has
// been destroyed (at shutdown) no new one is created in that run of the engine; a new engine
// run starts with no instance and the flag cleared.
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/core/engine.h"

namespace engine {

template <class T>
class Singleton : public Component {
 public:
  static inline bool debugThis = false;

  static T* Instance() {
    ForgetEarlierRun();
    if (applicationIsQuitting) {
      if (debugThis)
        Log::Warning("[Singleton] Instance '" + std::string(TypeName<T>()) +
                     "' already destroyed on application quit. Won't create again - returning "
                     "null.");
      return nullptr;
    }
    std::lock_guard lock(_lock);
    if (_instance == nullptr) {
      Engine* engine = Engine::Current();
      if (!engine || engine->quitting()) return nullptr;
      const std::vector<T*> found = engine->FindObjectsOfType<T>(true);
      if (!found.empty()) _instance = found.front();
      if (found.size() > 1) {
        if (debugThis)
          Log::Error(
              "[Singleton] Something went really wrong  - there should never be more than 1 "
              "singleton! Reopening the scene might fix it.");
        return _instance.get();
      }
      if (found.empty()) {
        Object& holder = engine->CreateObject("(singleton) " + std::string(TypeName<T>()));
        _instance = &holder.AddComponent<T>();
        engine->DontDestroyOnLoad(holder);
        if (debugThis)
          Log::Info("[Singleton] An instance of " + std::string(TypeName<T>()) +
                    " is needed in the scene, so '" + holder.name() +
                    "' was created with DontDestroyOnLoad.");
      } else {
        Object& holder = _instance->object();
        engine->DontDestroyOnLoad(holder);
        if (debugThis) Log::Info("[Singleton] Using instance already created: " + holder.name());
      }
    }
    return _instance.get();
  }

  // A service's own set-up; must be harmless when called again.
  virtual void Init() {}

  // Only the live instance's end means the service is gone; a duplicate that was placed in a
  // scene and is destroyed with it leaves the live one answering.
  void OnDestroy() override {
    if (_instance.get() == static_cast<T*>(this)) applicationIsQuitting = true;
  }

 protected:
  static inline Ref<T> _instance;
  static inline std::recursive_mutex _lock;  // T::Awake runs inside the first read
  static inline bool applicationIsQuitting = false;

 private:
  // The statics describe one run of the engine: a newer engine starts them afresh.
  static void ForgetEarlierRun() {
    const Engine* engine = Engine::Current();
    if (!engine || engine->runId() == run_) return;
    std::lock_guard lock(_lock);
    run_ = engine->runId();
    _instance.reset();
    applicationIsQuitting = false;
  }
  static inline std::uint64_t run_ = 0;
};

}  // namespace engine
