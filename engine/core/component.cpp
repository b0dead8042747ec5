#include "engine/core/component.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

Engine& Component::engine() const {
  return object_->engine();
}
const std::string& Component::name() const {
  return object_->name();
}
const std::string& Component::tag() const {
  return object_->tag();
}
bool Component::CompareTag(std::string_view t) const {
  return object_->CompareTag(t);
}


void Component::SetEnabled(bool on) {
  if (enabled_ == on || destroyed()) return;
  enabled_ = on;
  if (!object_->activeInHierarchy()) return;
  if (on)
    engine().Activate(*this);
  else
    engine().Deactivate(*this);
}

std::string_view Component::typeName() const {
  // One demangled name per dynamic type, kept for the life of the process.
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::string> names;
  std::lock_guard lock(mutex);
  const std::type_index t(typeid(*this));
  auto it = names.find(t);
  if (it == names.end()) it = names.emplace(t, ShortTypeName(typeid(*this))).first;
  return it->second;
}

RoutineId Component::StartRoutine(Routine routine) {
  if (destroyed() || !object_->activeInHierarchy()) {
    Log::Warning(std::string("Routine could not be started because the object '") + name() +
                 "' is inactive");
    return 0;
  }
  return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  engine().routines().Stop(id);
}
void Component::StopAllRoutines() {
  engine().routines().StopAll(*this);
}

InvokeId Component::Invoke(std::function<void()> fn, float delay) {
  return engine().routines().Invoke(*this, std::move(fn), delay, 0);
}
InvokeId Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
  return engine().routines().Invoke(*this, std::move(fn), delay, period);
}
void Component::CancelInvoke() {
  engine().routines().CancelInvoke(*this);
}
void Component::CancelInvoke(InvokeId id) {
  engine().routines().CancelInvoke(id);
}
bool Component::IsInvoking() const {
  return engine().routines().IsInvoking(*this);
}

}  // namespace engine
