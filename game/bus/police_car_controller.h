#pragma once
// The controller of the police and escort cars: passes the car AI's steering, throttle and
// brake through and keeps the car in a forward gear (never reverse or neutral).
#include "engine/assets/reflection.h"
#include "engine/vehicle/car_controller.h"

namespace game {

class PoliceCarController : public engine::CarController {
 public:
  float gas = 0;
  float brakeVal = 0;
  float steerVal = 0;

  template <class F>
  static void Reflect(F& f) {
    engine::CarController::Reflect(f);
  }

 protected:
  void GetInput(engine::CarInput& input) override;
};

}  // namespace game
