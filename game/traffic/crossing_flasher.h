#pragma once
// The red lamps of a level crossing: while its CaleFerata (on the same object) keeps the
// road closed, the two lamp groups flash in turn, each lit for half of `period`; while the
// road is open all are dark. The flashing runs on the scaled clock, so a paused drive holds it.
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class CaleFerata;
class VehicleLight;

class CrossingFlasher : public engine::Component {
 public:
  std::vector<engine::Ref<VehicleLight>> lamps0;  // lit in the first half of each period
  std::vector<engine::Ref<VehicleLight>> lamps1;  // lit in the second half
  float period = 1.2f;                            // seconds

  void Start() override;
  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("lamps0", &CrossingFlasher::lamps0);
    f.Field("lamps1", &CrossingFlasher::lamps1);
    f.Field("period", &CrossingFlasher::period);
  }

 private:
  // 0 all dark, 1 the first group lit, 2 the second.
  void Show(int phase);

  engine::Ref<CaleFerata> crossing_;
  int shown_ = -1;
};

}  // namespace game
