#include "engine/core/routine.h"

#include "engine/core/clock.h"
#include "engine/core/routine_scheduler.h"

namespace engine {
namespace {

RoutineState& StateOf(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  if (!s) throw std::logic_error("a routine awaited outside the scheduler (use StartRoutine)");
  s->leaf = h;
  return *s;
}

}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // A nested routine ended: hand the state back to the routine that awaited it.
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  if (p.state) p.state->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  child.promise().state = parent.promise().state;
  child.promise().continuation = parent;
  if (RoutineState* s = parent.promise().state) s->leaf = child;
  return child;
}

void Routine::Awaiter::await_resume() const {
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Frame;
  s.frame = s.scheduler->clock().frameCount() + 1;
}

void WaitFrames::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Frame;
  s.frame = s.scheduler->clock().frameCount() + (frames < 1 ? 1 : frames);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::ScaledTime;
  s.frame = s.scheduler->clock().frameCount() + 1;  // never the frame it was asked in
  s.until = s.scheduler->clock().time() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::RealTime;
  s.frame = s.scheduler->clock().frameCount() + 1;
  s.until = s.scheduler->clock().realtimeSinceStartup() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Until;
  s.frame = s.scheduler->clock().frameCount() + 1;
  s.predicate = predicate_;
}

}  // namespace engine
