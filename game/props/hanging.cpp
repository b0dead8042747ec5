#include "game/props/hanging.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace game {

KB_COMPONENT(Hanging)

namespace {

// A triangle wave from 0 up to length and back, period 2 × length: length − |(x mod 2L) − L|,
// the modulo taken towards minus infinity so that the wave carries on below 0.
double PingPong(double x, double length) {
  const double period = 2 * length;
  const double r = x - std::floor(x / period) * period;
  return length - std::abs(r - length);
}

}  // namespace

void Hanging::Update() {
  if (!hang || hang_angle == 0) return;
  const float dt = engine::Time::deltaTime();
  hang_angle *= 1 - std::clamp(0.05f * dt, 0.0f, 1.0f);
  // A swing given a negative amplitude keeps to the same bounds as its positive twin.
  const double a = std::abs(static_cast<double>(hang_angle));
  if (a == 0) return;
  const double t = engine::Time::time();
  const double z = PingPong(1.5 * hang_angle * t, a) - a / 2;
  transform().SetLocalEulerAngles({0, 0, static_cast<float>(z)});
}

}  // namespace game
