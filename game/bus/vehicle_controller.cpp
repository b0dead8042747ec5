#include "game/bus/vehicle_controller.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/vehicle/body_damage.h"
#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/gearbox.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(VehicleController)

namespace {

constexpr float kMsToKmh = 3.6f;
constexpr float kKmhToMph = 0.62f;
constexpr float kTopSpeedKmh = 110;
constexpr float kTopSpeedMs = 30.6f;  // what the package is held at when over the cap
constexpr float kStartOffKmh = 5;     // below this, a throttle press starts off in first
constexpr float kStartOffGas = 0.3f;
constexpr float kButtonsSteerTime = 2;  // seconds from centre to full lock on the buttons
constexpr double kDamageInterval = 1.5;

// Damage points of one impact at a display speed.
int DamageAt(float speed) {
  if (speed >= 100) return 10;
  if (speed >= 80) return 7;
  if (speed >= 50) return 5;
  if (speed >= 30) return 3;
  return 1;
}

}  // namespace

void VehicleController::Awake() {
  // Remember the template's release time before the steering mode overwrites it, so that a
  // later switch back to buttons restores it.
  templateSteerReleaseTime_ = steerReleaseTime;
  RefreshSteeringMode();
  steerSensitivity = Level::GetSensitivity();
  mph = Level::GetSpeed();
}

void VehicleController::RefreshSteeringMode() {
  drivingMode = Level::GetDrivingMode();
  if (drivingMode == 1) {
    // The buttons give only -1, 0, 1: the package eases the wheels towards them.
    steerTime = kButtonsSteerTime;
    steerReleaseTime = templateSteerReleaseTime_;
  } else {
    // Tilt and the on-screen wheel are analogue already: follow them at once.
    steerTime = 0;
    steerReleaseTime = 0;
  }
}

void VehicleController::GearForward() {
  gear_to_change = engine::kFirstGear;
  changed_gear = false;
}

void VehicleController::GearReverse() {
  gear_to_change = engine::kReverseGear;
  changed_gear = false;
}

void VehicleController::ManualUp() {
  const engine::Drivetrain* train = drivetrain();
  if (!train) return;
  const int gear = train->gear() + 1;
  if (gear >= train->gearCount()) return;
  gear_to_change = gear;
  changed_gear = false;
}

void VehicleController::ManualDown() {
  const engine::Drivetrain* train = drivetrain();
  if (!train) return;
  const int gear = train->gear() - 1;
  if (gear < 0) return;
  gear_to_change = gear;
  changed_gear = false;
}

void VehicleController::SetDamage() {
  const double now = engine::Time::time();
  if (now - crash_last_update <= kDamageInterval) return;
  crash_last_update = static_cast<float>(now);
  damageLevel += DamageAt(vehicleSpeed);

  engine::Drivetrain* train = drivetrain();
  if (!train) return;
  float power = 0.95f, torque = 1.0f;
  if (damageLevel > 50) {
    power = 0.8f;
    torque = 0.8f;
  } else if (damageLevel > 30) {
    power = 0.85f;
    torque = 0.9f;
  }
  train->maxPower = train->initialMaxPower() * power;
  train->maxTorque = train->initialMaxTorque() * torque;
}

void VehicleController::RepairCar() {
  damageLevel = 0;
  if (engine::Drivetrain* train = drivetrain()) {
    // Torque keeps its present value: only power and the rev limit come back.
    train->maxPower = train->initialMaxPower();
    train->maxRPM = train->initialMaxRPM();
  }
  engine::BodyDamage* body = object().GetComponent<engine::BodyDamage>();
  if (!body) body = object().GetComponentInChildren<engine::BodyDamage>(true);
  if (body) body->repair = true;
}

void VehicleController::GetInput(engine::CarInput& input) {
  input.clutch = 0;
  input.startEngine = false;
  // Tilt is passed unclamped: a high sensitivity reaches full lock before the device does.
  input.steer = drivingMode == 0 ? engine::Input::acceleration().x * steerSensitivity : steer;
  input.throttle = gas;
  input.brake = brakeValue;
  input.handbrake = handbrakeValue;

  // A request goes to the package once; afterwards the present gear is asked for, so that
  // the package's automatic gearbox may shift freely.
  if (!changed_gear) {
    input.targetGear = gear_to_change;
    changed_gear = true;
  }

  engine::Drivetrain* train = drivetrain();
  vehicleSpeed = (train ? train->speed() : 0.0f) * kMsToKmh;
  if (vehicleSpeed > kTopSpeedKmh) {
    vehicleSpeed = kTopSpeedKmh;
    train->SetSpeed(kTopSpeedMs);
  } else if (vehicleSpeed < kStartOffKmh && gas > kStartOffGas &&
             input.targetGear != engine::kFirstGear && gear_to_change != engine::kReverseGear) {
    // A crawling bus with the throttle down always starts off in first.
    input.targetGear = engine::kFirstGear;
  }
  if (mph == 1) vehicleSpeed *= kKmhToMph;
}

}  // namespace game
