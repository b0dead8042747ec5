#pragma once
// The player's bus controller over the vehicle package: turns the touch controls, tilt and
// the driving options into the package's inputs once every frame, keeps the displayed speed,
// caps the top speed at 110 km/h, passes the game's simple gear requests (drive, reverse,
// manual up and down) exactly once, and carries a small damage model.
#include <cstdint>

#include "engine/assets/reflection.h"
#include "engine/vehicle/car_controller.h"

namespace game {

class VehicleController : public engine::CarController {
 public:
  float vehicleSpeed = 0;  // display unit (km/h, or mph when mph is 1), signed
  float gas = 0;           // throttle demand 0 or 1
  float brakeValue = 0;
  float handbrakeValue = 0;
  float steer = 0;           // buttons (-1, 0, 1) or the on-screen wheel; ignored in tilt mode
  bool changed_gear = true;  // false while a gear request waits for the package
  std::int32_t gear_to_change = 1;
  float steerSensitivity = 1;    // tilt gain, from the profile
  std::int32_t drivingMode = 0;  // 0 tilt, 1 buttons, 2 wheel, from the profile
  std::int32_t damageLevel = 0;
  std::int32_t mph = 0;
  float crash_last_update = 0;

  void Awake() override;

  void RefreshSteeringMode();
  void GearForward();
  void GearReverse();
  void ManualUp();
  void ManualDown();
  void SetDamage();
  void RepairCar();

  template <class F>
  static void Reflect(F& f) {
    engine::CarController::Reflect(f);
  }

 protected:
  void GetInput(engine::CarInput& input) override;

 private:
  float templateSteerReleaseTime_ = 0;  // the release time as the template has it
};

}  // namespace game
