// The bus reports to whatever drive it is given: here a stand-in that records the reports,
// in a test binary that links the bus without the gameplay scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/collision.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/bus/bus_reports.h"
#include "game/bus/stop_zone.h"
#include "game/bus/vehicle.h"

namespace {

class RecordingDrive : public game::BusReports {
 public:
  game::VehicleController* Controller() const override { return nullptr; }
  game::CameraControl* Camera() const override { return nullptr; }
  bool OffersDoors(const game::StopZone&) const override { return true; }
  int StopsReached() const override { return stops; }
  std::optional<int> LegAllowance(int leg) const override {
    return leg == 0 ? std::optional<int>(90) : std::nullopt;
  }
  void BusStop(bool on) override { reports.push_back(on ? "doors open" : "doors closed"); }
  int AdvanceStop() override { return ++stops; }
  void CountBoarding(int) override {}
  void StartLeg(int seconds) override { leg_seconds = seconds; }
  void Crash() override { reports.push_back("crash"); }
  void PlayScarySounds() override {}
  void PopupXP(const std::string& msg, int, int) override { reports.push_back(msg); }
  void WinFail(bool, const std::string& msg) override { reports.push_back(msg); }
  void ShowDoorsButton(bool, bool) override {}
  void ShowDoorsFace(bool) override {}
  void ShowLetterbox(bool) override {}
  void ShowBlinker(int side, bool lit) override {
    const std::string what = side < 0 ? "left lit" : "right lit";
    if (lit && (reports.empty() || reports.back() != what)) reports.push_back(what);
  }
  void ShowHazards(bool) override {}
  void ShowInteriorRain(bool) override {}

  std::vector<std::string> reports;
  int stops = 0;
  int leg_seconds = 0;
};

TEST(BusAlone, ReportsTheFirstLegCrashesAndSignalsToItsDrive) {
  engine::Engine engine;
  RecordingDrive& drive = engine.CreateObject("Drive").AddComponent<RecordingDrive>();
  engine::Object& bus = engine.CreateObject("Bus");
  game::Vehicle* vehicle = nullptr;
  {
    const engine::Engine::ConstructionScope scope(engine);
    vehicle = &bus.AddComponent<game::Vehicle>();
    vehicle->main = &drive;
  }
  engine.Tick(1.0 / 60);
  EXPECT_EQ(drive.leg_seconds, 90) << "the first leg's allowance at the start";

  engine::Object& lamp = engine.CreateObject("Lamp");
  lamp.SetLayer(11);
  for (int i = 0; i < 90; ++i) engine.Tick(1.0 / 60);  // past the first second: crashes count
  engine::Collision hit;
  hit.gameObject = &lamp;
  hit.contacts.push_back({{0, 1, 6}, {0, 0, -1}, 0});
  vehicle->OnCollisionEnter(hit);

  vehicle->TurnSignals(-1);
  for (int i = 0; i < 70; ++i) engine.Tick(1.0 / 60);

  EXPECT_EQ(drive.reports, (std::vector<std::string>{"crash", "left lit"}));
}

}  // namespace
