#pragma once
// A flock spawner: now and then releases a flock of birds (a template) from its position.
// On the lower graphics presets (quality 2 or less) it never does. Each flock flies its own
// flight (BirdFlight) and is removed when that ends; a template that carries no flight gets
// the default one, so that no flock is left behind.
#include "engine/assets/object_template.h"
#include "engine/assets/reflection.h"
#include "engine/core/component.h"

namespace game {

class BirdsBehaviour : public engine::Component {
 public:
  engine::AssetRef<engine::ObjectTemplate> birdsPrefab;  // the flock object

  // Run-time state; not read from data.
  float birdTimer = 0;  // clock time, seconds, at which the next flock is released

  // The first flock is due 2 to 4 s into the clock (an absolute time: a scene loaded later
  // releases its first one at once), the next ones 5 to 19 s after the last.
  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("birdsPrefab", &BirdsBehaviour::birdsPrefab);
  }
};

}  // namespace game
