#pragma once
// A display turntable: turns its own object, and whatever stands on it, about the world's
// vertical axis at a steady rate of the scaled clock (so a paused game stops it too).
#include "engine/assets/reflection.h"
#include "engine/core/component.h"

namespace game {

class Turntable : public engine::Component {
 public:
  float degreesPerSecond = 12;  // positive turns +z towards +x, seen from above

  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("degreesPerSecond", &Turntable::degreesPerSecond);
  }
};

}  // namespace game
