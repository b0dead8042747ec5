#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() = default;

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  auto state = std::make_unique<RoutineState>();
  state->scheduler = this;
  state->id = nextRoutineId_++;
  state->owner = &owner;
  state->ownerRef = Ref<Component>(owner);
  state->root = std::move(routine);
  state->root.handle().promise().state = state.get();
  state->leaf = state->root.handle();
  RoutineState& s = *state;
  routines_.push_back(std::move(state));
  // A routine runs at once up to its first wait, like a call.
  Resume(s);
  const RoutineId id = s.id;
  if (ticking_ == 0) Compact();
  return id;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& s : routines_)
    if (s->id == id) s->stopped = true;
  if (ticking_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
  bool any = false;
  for (auto& s : routines_)
    if (s->owner == &owner && !s->stopped) s->stopped = any = true;
  if (any && ticking_ == 0) Compact();
}

size_t RoutineScheduler::runningCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) {
    return !s->stopped && !s->finished && s->ownerRef.alive();
  }));
}

bool RoutineScheduler::Due(const RoutineState& s) const {
  if (clock_.frameCount() < s.frame) return false;
  switch (s.wait) {
    case WaitKind::None:
    case WaitKind::Frame:
      return true;
    case WaitKind::ScaledTime:
      return clock_.time() >= s.until;
    case WaitKind::RealTime:
      return clock_.realtimeSinceStartup() >= s.until;
    case WaitKind::Until:
      return !s.predicate || s.predicate();
  }
  return true;
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.wait = WaitKind::None;
  s.predicate = nullptr;
  ++ticking_;
  s.leaf.resume();
  --ticking_;
  if (s.finished) {
    if (auto err = s.root.handle().promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        if (Component* c = s.ownerRef.get())
          Log::Error(std::string(c->typeName()) + ".routine on '" + c->name() + "': " + e.what());
        else
          Log::Error(std::string("routine: ") + e.what());
      } catch (...) {
        Log::Error("routine: unknown exception");
      }
    }
  }
}

void RoutineScheduler::Tick() {
  ++ticking_;
  // Routines started during this tick wait for the next frame (their first run was at start).
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& s = *routines_[i];
    if (s.stopped || s.finished || !s.ownerRef.alive()) continue;
    bool due = false;
    try {
      due = Due(s);
    } catch (const std::exception& e) {
      Log::Error(std::string("routine wait condition: ") + e.what());
      s.stopped = true;
      continue;
    }
    if (due) Resume(s);
  }

  // Delayed calls, in the order they fall due.
  const double now = clock_.time();
  const size_t m = invokes_.size();
  for (size_t i = 0; i < m; ++i) {
    if (invokes_[i].cancelled || invokes_[i].due > now) continue;
    if (!invokes_[i].ownerRef.alive()) {
      invokes_[i].cancelled = true;
      continue;
    }
    std::function<void()> fn = invokes_[i].fn;  // the call may add invokes
    if (invokes_[i].period > 0)
      invokes_[i].due += invokes_[i].period;
    else
      invokes_[i].cancelled = true;
    try {
      fn();
    } catch (const std::exception& e) {
      const Component* c = invokes_[i].ownerRef.get();
      Log::Error(std::string(c ? c->typeName() : "invoke") + ".Invoke on '" +
                 (c ? c->name() : std::string("?")) + "': " + e.what());
    }
  }
  --ticking_;
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) {
    return s->stopped || s->finished || !s->ownerRef.alive();
  });
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled || !e.ownerRef.alive(); });
}

InvokeId RoutineScheduler::Invoke(Component& owner, std::function<void()> fn, float delay,
                                  float period) {
  const InvokeId id = nextInvokeId_++;
  invokes_.push_back({id, &owner, Ref<Component>(owner), std::move(fn),
                      clock_.time() + std::max(0.0f, delay), period, false});
  return id;
}

void RoutineScheduler::CancelInvoke(const Component& owner) {
  for (auto& e : invokes_)
    if (e.owner == &owner) e.cancelled = true;
}

void RoutineScheduler::CancelInvoke(InvokeId id) {
  for (auto& e : invokes_)
    if (e.id == id) e.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component& owner) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
    return e.owner == &owner && !e.cancelled && e.ownerRef.alive();
  });
}

}  // namespace engine
