// The bus controller over the vehicle package: gear requests, the start-off rule, the top
// speed cap, tilt steering and the damage model; and the police car's forward gears.
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "engine/input/input.h"
#include "engine/vehicle/body_damage.h"
#include "game/bus/police_car_controller.h"
#include "game/profile/level.h"

namespace kbtest {
namespace {

using game::Level;
using game::VehicleController;

using BusController = ControlsTest;

TEST_F(BusController, AGearRequestIsPassedOnceThenThePackageShiftsFreely) {
  engine::Object& bus = SpawnBus();
  VehicleController& c = ControllerOf(bus);
  engine::Drivetrain& train = DrivetrainOf(bus);
  Frames(30);
  EXPECT_EQ(train.gear(), 1);  // neutral until asked

  c.GearForward();
  EXPECT_FALSE(c.changed_gear);
  Frames(1);
  EXPECT_TRUE(c.changed_gear);
  EXPECT_EQ(train.gear(), 2);

  // The package's own gearbox changes gear: the controller follows rather than pulling it
  // back to the requested gear.
  train.ShiftTo(4);
  Frames(3);
  EXPECT_EQ(c.targetGear, 4);
  EXPECT_EQ(train.gear(), 4);
}

TEST_F(BusController, ACrawlingBusWithTheThrottleDownStartsOffInFirstExceptInReverse) {
  struct Case {
    const char* name;
    bool reverse;
    float gas;
    int expected;
  };
  for (const Case& k : {Case{"second, throttle down", false, 1.0f, 2},
                        Case{"second, throttle light", false, 0.2f, 3},
                        Case{"reverse, throttle down", true, 1.0f, 0}}) {
    SCOPED_TRACE(k.name);
    engine::Object& bus = SpawnBus();
    VehicleController& c = ControllerOf(bus);
    engine::Drivetrain& train = DrivetrainOf(bus);
    train.automatic = false;  // manual gearbox
    Frames(30);
    if (k.reverse) {
      c.GearReverse();
      Frames(1);
    } else {
      c.GearForward();
      Frames(1);
      c.ManualUp();
      Frames(1);
      ASSERT_EQ(train.gear(), 3);
    }
    c.gas = k.gas;
    Frames(1);
    EXPECT_EQ(train.gear(), k.expected);
    engine.DestroyImmediate(bus);
  }
}

TEST_F(BusController, TopSpeedIsHeldAt110KmhAndShownInTheChosenUnit) {
  for (const auto& [mph, shown] : {std::pair{0, 110.0f}, std::pair{1, 68.2f}}) {
    SCOPED_TRACE(mph);
    Level::SetSpeed(mph);
    engine::Object& bus = SpawnBus();
    engine::Drivetrain& train = DrivetrainOf(bus);
    Frames(30);
    train.SetSpeed(120 / 3.6f);
    Frames(1);
    EXPECT_NEAR(ControllerOf(bus).vehicleSpeed, shown, 1e-3f);
    EXPECT_NEAR(train.speed(), 30.6f, 1e-3f);
    engine.DestroyImmediate(bus);
  }
}

TEST_F(BusController, TiltSteersUnclampedByTheSensitivityAndButtonsModeEasesTheWheel) {
  Level::SetSensitivity(1.5f);
  Level::SetDrivingMode(0);
  engine::Object& bus = SpawnBus("VehicleController", {{"steerReleaseTime", 0.7}});
  VehicleController& c = ControllerOf(bus);
  EXPECT_EQ(c.steerTime, 0);
  EXPECT_EQ(c.steerReleaseTime, 0);
  engine::Input::SetAccelerationOverride(engine::Vec3{0.9f, 0, -0.4f});
  c.steer = -1;  // not read in tilt mode
  Frames(2);
  EXPECT_NEAR(c.steerInput, 1.35f, 1e-4f);

  // Buttons: the package eases the wheels over 2 s and the release time is the template's;
  // the other modes follow at once.
  Level::SetDrivingMode(1);
  c.RefreshSteeringMode();
  EXPECT_EQ(c.steerTime, 2);
  EXPECT_FLOAT_EQ(c.steerReleaseTime, 0.7f);
  Frames(1);
  EXPECT_EQ(c.steerInput, -1);
  Level::SetDrivingMode(2);
  c.RefreshSteeringMode();
  EXPECT_EQ(c.steerTime, 0);
  EXPECT_EQ(c.steerReleaseTime, 0);
  engine::Input::SetAccelerationOverride(std::nullopt);
}

TEST_F(BusController, DamageCountsOncePerSecondAndAHalfAndDeratesTheEngine) {
  engine::Object& bus = SpawnBus();
  VehicleController& c = ControllerOf(bus);
  engine::Drivetrain& train = DrivetrainOf(bus);
  Frames(120);  // 2 s: past the first interval
  c.damageLevel = 32;
  c.vehicleSpeed = 35;  // +3
  c.SetDamage();
  Frames(60);
  c.vehicleSpeed = 35;
  c.SetDamage();  // 1 s later: ignored
  EXPECT_EQ(c.damageLevel, 35);
  EXPECT_NEAR(train.maxPower, 170 * 0.85f, 1e-3f);
  EXPECT_NEAR(train.maxTorque, 1000 * 0.9f, 1e-3f);

  Frames(31);  // past 1.5 s since the counted one
  c.vehicleSpeed = 35;
  c.SetDamage();
  EXPECT_EQ(c.damageLevel, 38);
}

TEST_F(BusController, DamageLadderAndDerating) {
  engine::Object& bus = SpawnBus();
  VehicleController& c = ControllerOf(bus);
  engine::Drivetrain& train = DrivetrainOf(bus);
  Frames(1);
  struct Case {
    float speed;
    int before, after;
    float power, torque;
  };
  for (const Case& k :
       {Case{120, 0, 10, 0.95f, 1}, Case{100, 0, 10, 0.95f, 1}, Case{99, 0, 7, 0.95f, 1},
        Case{80, 0, 7, 0.95f, 1}, Case{79, 0, 5, 0.95f, 1}, Case{50, 0, 5, 0.95f, 1},
        Case{30, 0, 3, 0.95f, 1}, Case{29, 0, 1, 0.95f, 1}, Case{3, 0, 1, 0.95f, 1},
        Case{-20, 0, 1, 0.95f, 1}, Case{3, 29, 30, 0.95f, 1}, Case{3, 30, 31, 0.85f, 0.9f},
        Case{3, 50, 51, 0.8f, 0.8f}}) {
    SCOPED_TRACE(testing::Message() << k.speed << " km/h from " << k.before);
    c.damageLevel = k.before;
    c.crash_last_update = static_cast<float>(engine::Time::time()) - 2;
    c.vehicleSpeed = k.speed;
    c.SetDamage();
    EXPECT_EQ(c.damageLevel, k.after);
    EXPECT_NEAR(train.maxPower, 170 * k.power, 1e-3f);
    EXPECT_NEAR(train.maxTorque, 1000 * k.torque, 1e-3f);
  }
}

TEST_F(BusController, RepairRestoresPowerAndRevsKeepsTorqueAndMendsTheBody) {
  engine::Object& bus = SpawnBus();
  auto& body = bus.AddComponent<engine::BodyDamage>();
  VehicleController& c = ControllerOf(bus);
  engine::Drivetrain& train = DrivetrainOf(bus);
  Frames(1);
  c.damageLevel = 60;
  train.maxPower = 100;
  train.maxTorque = 800;
  train.maxRPM = 2000;
  c.RepairCar();
  EXPECT_EQ(c.damageLevel, 0);
  EXPECT_EQ(train.maxPower, 170);
  EXPECT_EQ(train.maxRPM, 2600);
  EXPECT_EQ(train.maxTorque, 800);
  EXPECT_TRUE(body.repair);
}

TEST_F(BusController, PoliceCarKeepsAForwardGear) {
  engine::Object& car = SpawnBus("PoliceCarController");
  auto& police = *car.GetComponent<game::PoliceCarController>();
  engine::Drivetrain& train = DrivetrainOf(car);
  police.gas = 0.6f;
  police.brakeVal = 0.2f;
  police.steerVal = -0.4f;
  for (const auto& [present, requested] :
       {std::pair{0, 2}, std::pair{1, 2}, std::pair{2, 2}, std::pair{3, 3}, std::pair{4, 4}}) {
    SCOPED_TRACE(present);
    train.automatic = false;
    ASSERT_TRUE(train.ShiftTo(present));
    Frames(1);
    EXPECT_EQ(police.targetGear, requested);
  }
  EXPECT_FLOAT_EQ(police.throttle, 0.6f);
  EXPECT_FLOAT_EQ(police.brake, 0.2f);
  EXPECT_FLOAT_EQ(police.steerInput, -0.4f);
  EXPECT_EQ(police.handbrakeInput, 0);
}

}  // namespace
}  // namespace kbtest
