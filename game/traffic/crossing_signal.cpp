#include "game/traffic/crossing_signal.h"

#include <cmath>

#include "engine/core/engine.h"

namespace game {

KB_COMPONENT(CrossingSignal)

bool CrossingSignal::StopPhaseAt(double time) const {
  const double cycle = static_cast<double>(go_seconds) + stop_seconds;
  if (cycle <= 0) return false;
  double t = std::fmod(time + phase_offset, cycle);
  if (t < 0) t += cycle;
  return t >= go_seconds;
}

void CrossingSignal::Apply(bool stop) {
  stopping_ = stop;
  for (const auto& b : blockers)
    if (engine::Object* o = b.get()) o->SetActive(stop);
}

void CrossingSignal::Start() {
  Apply(StopPhaseAt(engine().clock().time()));
}

void CrossingSignal::Update() {
  const bool stop = StopPhaseAt(engine().clock().time());
  if (stop != stopping_) Apply(stop);
}

}  // namespace game
