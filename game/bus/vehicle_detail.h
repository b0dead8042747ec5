#pragma once
// Small helpers shared by the bus-body sources: null-safe HUD toggles and sounds (a scene
// may leave a HUD widget or a sound out; the bus's step must go on without it), the game
// clock as the bus's float timestamps, and guarded calls into other components.
#include <exception>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game::vehicle_detail {

// Shows or hides a scene object if it is there.
inline void SetShown(const engine::Ref<engine::Object>& o, bool on) {
  if (engine::Object* p = o.get()) p->SetActive(on);
}

inline void Play(const engine::Ref<engine::AudioSource>& s) {
  if (engine::AudioSource* a = s.get()) a->Play();
}

inline void Stop(const engine::Ref<engine::AudioSource>& s) {
  if (engine::AudioSource* a = s.get()) a->Stop();
}

// The scaled game clock in seconds, as the bus keeps its timestamps.
inline float Now() {
  return static_cast<float>(engine::Time::time());
}

// Runs a call into another component (the gameplay controller, a stop, a passenger, the
// ads manager). A failure there is logged and does not leave the bus's own state half
// changed: the rest of the bus's step still runs.
template <class F>
void Guarded(const engine::Component& bus, std::string_view what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    engine::Log::Errorf("{} on '{}': {} failed: {}", bus.typeName(), bus.name(), what, e.what());
  }
}

}  // namespace game::vehicle_detail
