#pragma once
// A hand-held jitter for a camera: its position wanders around where it started by two large
// slow and two small quick Perlin-noise sources.
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

// One smooth random source in -1..1: a seed point drifting through Perlin noise.
class Noise {
 public:
  explicit Noise(float speed);
  float Next(float frameTime);
  float speed;
  engine::Vec2 seed;
};

class CameraShake : public engine::Component {
 public:
  float bigRadius = 3, bigSpeed = 0.5f;
  float smallRadius = 0.5f, smallSpeed = 2;

  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("bigRadius", &CameraShake::bigRadius);
    f.Field("bigSpeed", &CameraShake::bigSpeed);
    f.Field("smallRadius", &CameraShake::smallRadius);
    f.Field("smallSpeed", &CameraShake::smallSpeed);
  }

 private:
  engine::Vec3 start_{0, 0, 0};
  std::vector<Noise> noises_;  // big 1, big 2, small 1, small 2
};

}  // namespace game
