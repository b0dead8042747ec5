/*
 * Perlin jitter is added to the position recorded in Start, never to the current one, so the
 * offset cannot build up.
 */
#include "game/bus/camera_shake.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/random.h"

namespace game {

KB_COMPONENT(CameraShake)

Noise::Noise(float s) : speed(s), seed{engine::Random::value(), engine::Random::value()} {}

float Noise::Next(float frameTime) {
  // At speed 0.5 a 0.02 s frame moves the seed 0.01 along both axes.
  seed += engine::Vec2(1, 1) * (speed * frameTime);
  // The noise is only about 0..1; keep the promised -1..1.
  return std::clamp(2 * engine::PerlinNoise(seed.x, seed.y) - 1, -1.0f, 1.0f);
}

void CameraShake::Start() {
  start_ = transform().position();
  noises_.clear();
  noises_.emplace_back(bigSpeed);
  noises_.emplace_back(bigSpeed);
  noises_.emplace_back(smallSpeed);
  noises_.emplace_back(smallSpeed);
}

void CameraShake::Update() {
  // The sources are addressed by index, so Update does nothing until Start has made all four.
  if (noises_.size() < 4) return;
  const float dt = engine::Time::deltaTime();
  const float dx = noises_[0].Next(dt) * bigRadius + noises_[2].Next(dt) * smallRadius;
  const float dy = noises_[1].Next(dt) * bigRadius + noises_[3].Next(dt) * smallRadius;
  transform().SetPosition(start_ + engine::Vec3(dx, dy, 0));
}

}  // namespace game
