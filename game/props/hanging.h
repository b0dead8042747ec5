#pragma once
// A swinging sign: sways about its local z axis with a slowly dying amplitude. It sets its
// object's local rotation, so it sits on the swinging board below whatever places the sign;
// the board's origin is its hanging point.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"

namespace game {

class Hanging : public engine::Component {
 public:
  bool hang = false;      // the sign swings; set with the scene data
  float hang_angle = 50;  // swing amplitude, degrees, dying towards 0

  // While hang is set and the amplitude is not 0: the amplitude loses 5 % per second and
  // the board's roll follows a triangle wave between -A/2 and +A/2 on the scaled clock,
  // faster for a wider swing. Otherwise the board keeps the rotation it has.
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("hang", &Hanging::hang);
    f.Field("hang_angle", &Hanging::hang_angle);
  }
};

}  // namespace game
