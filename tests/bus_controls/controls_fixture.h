#pragma once
// A flat ground, the 12 t bus of the vehicle suite driven by the game's VehicleController,
// a fresh in-memory profile, and a "Main" gameplay controller that only carries the wiring
// (it builds no drive and runs no drive loop), so that buttons and the wheel reach the bus.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/json.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/platform/platform_module.h"
#include "engine/vehicle/drivetrain.h"
#include "game/bus/vehicle_controller.h"
#include "game/gameplay/main_gameplay.h"

namespace kbtest {

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest();

  // The bus of tests/vehicle/data/bus.json at the origin with `controller` ("VehicleController"
  // or "PoliceCarController") in place of the test driver. The profile is read at creation:
  // set it first. `fields` are written into the controller's data.
  engine::Object& SpawnBus(const std::string& controller = "VehicleController",
                           const engine::Json& fields = engine::Json::object());
  // The "Main" object with a gameplay controller wired to a bus's controller (may be null).
  game::MainGameplay& Gameplay(game::VehicleController* controller);

  // Frames of 1/60 s.
  void Frames(int count);

  engine::Engine engine;
  engine::PlatformModule& platform;
  engine::InputModule& input;

 private:
  // Process-wide drive parameters the tests change.
};

inline engine::Drivetrain& DrivetrainOf(engine::Object& bus) {
  return *bus.GetComponent<engine::Drivetrain>();
}
inline game::VehicleController& ControllerOf(engine::Object& bus) {
  return *bus.GetComponent<game::VehicleController>();
}

}  // namespace kbtest
