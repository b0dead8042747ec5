#pragma once
// The escort car: the special car's driver (special_car.h) on its own, without sirens and
// without the police's rules. It brakes less hard than the police in sharp curves.
#include "game/traffic/special_car.h"

namespace game {

class EscortCar : public SpecialCar {
 public:
  static constexpr float kFirstMaxSpeed = 20.0f;  // m/s, before the first physics step
  static constexpr float kSharpBrake = 0.5f;

  EscortCar() : SpecialCar(kFirstMaxSpeed) {}

  template <class F>
  static void Reflect(F& f) {
    SpecialCar::Reflect(f);
  }

 protected:
  float SharpCurveBrake() const override { return kSharpBrake; }
};

}  // namespace game
