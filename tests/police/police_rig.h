#pragma once
// A flat road with a police or escort car from the build's asset tree on a waypoint line of
// its own, a stand-in bus (a box on the bus's layer, tagged "Car", moved at a speed the test
// sets and showing a speed the test sets) and a stand-in drive that records how it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "game/bus/drive_controls.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/traffic/special_car.h"

namespace policetest {

using engine::Object;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

// The drive as the special cars see it; everything else does nothing.
class StandInDrive : public game::DriveControls {
 public:
  game::Vehicle* bus = nullptr;
  game::VehicleController* controller = nullptr;
  bool ended = false;
  bool paused = false;
  std::vector<std::string> endings;  // the messages of every WinFail(false, ...)

  game::VehicleController* Controller() const override { return controller; }
  game::CameraControl* Camera() const override { return nullptr; }
  bool OffersDoors(const game::StopZone&) const override { return false; }
  int StopsReached() const override { return 0; }
  std::optional<int> LegAllowance(int) const override { return std::nullopt; }
  void BusStop(bool) override {}
  int AdvanceStop() override { return 0; }
  void CountBoarding(int) override {}
  void StartLeg(int) override {}
  void Crash() override {}
  void PlayScarySounds() override {}
  void PopupXP(const std::string&, int, int) override {}
  void WinFail(bool win, const std::string& msg) override {
    if (!win) endings.push_back(msg);
  }
  void ShowDoorsButton(bool, bool) override {}
  void ShowDoorsFace(bool) override {}
  void ShowLetterbox(bool) override {}
  void ShowBlinker(int, bool) override {}
  void ShowHazards(bool) override {}
  void ShowInteriorRain(bool) override {}
  game::Vehicle* Bus() const override { return bus; }
  bool Started() const override { return true; }
  int DriveXp() const override { return 0; }
  bool Ended() const override { return ended; }
  bool Paused() const override { return paused; }
  void Pause(bool) override {}
  void Tutorial(bool) override {}
  void StartEngine() override {}
  void DrivingModeSet() override {}
  void ShowMultiplayerStats() override {}
  void OnRewardXpBonus() override {}
  void PassLevelAds() override {}
  void TurnSignals(int) override {}
  void HeadlightsPhase(int) override {}
  void AutoGearSwitch(int) override {}
};

class PoliceRig : public ::testing::Test {
 protected:
  PoliceRig();

  // The car of `path` at the origin facing +z, started on waypoints at `points`.
  game::SpecialCar& Start(const std::string& path, const std::vector<Vec3>& points);
  // Waypoints every 5 m along +z from z0 to z1 at x.
  static std::vector<Vec3> Line(float x, float z0, float z1);

  // Places the bus (its middle) and sets its velocity and the speed its speedometer shows.
  void PlaceBus(const Vec3& at, const Vec3& velocity, float shown_speed, bool mph = false);

  void Run(double seconds);
  template <class F>
  bool RunUntil(F&& done, double limit) {
    for (double t = 0; t < limit; t += kFrame) {
      engine.Tick(kFrame);
      if (done()) return true;
    }
    return false;
  }
  float Distance() const;

  engine::Engine engine;
  engine::PhysicsWorld& world;
  StandInDrive* drive = nullptr;
  Object* busObject = nullptr;
  engine::RigidBody* busBody = nullptr;
  game::SpecialCar* car = nullptr;
};

}  // namespace policetest
