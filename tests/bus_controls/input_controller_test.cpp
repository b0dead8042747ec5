// The touch buttons of the gameplay screen: which role acts, on press or on release, the
// shared "something is held" flags, the steering buttons, the gear knob, the scene changes
// and the share links.
#include "game/bus/input_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "engine/core/log.h"
#include "engine/services/services_module.h"
#include "game/bus/touch_steering_wheel.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_light.h"
#include "game/profile/level.h"

namespace kbtest {
namespace {

using game::InputController;
using game::Level;

class Buttons : public ControlsTest {
 protected:
  Buttons() : bus(SpawnBus()), controller(ControllerOf(bus)), gameplay(Gameplay(&controller)) {
    Frames(1);
  }

  // A button whose role the caller sets; its `main` is found in the scene.
  InputController& Button(const std::function<void(InputController&)>& role) {
    engine::Object& o = engine.CreateObject("Button");
    engine::Engine::ConstructionScope scope(engine);
    auto& b = o.AddComponent<InputController>();
    role(b);
    return b;
  }

  engine::Object& bus;
  game::VehicleController& controller;
  game::MainGameplay& gameplay;
};

TEST_F(Buttons, TheFirstRoleSetDecidesAndButtonsFindTheGameplayByName) {
  gameplay.go = true;
  InputController& b = Button([](InputController& b) { b.brake = b.accelerate = true; });
  EXPECT_EQ(b.main.get(), &gameplay);
  b.OnPress(true);
  EXPECT_EQ(controller.gas, 1);
  EXPECT_EQ(controller.brakeValue, 0);
  EXPECT_FALSE(InputController::brakePressed);

  InputController& none = Button([](InputController& b) { b.seatbelt = true; });
  none.OnPress(true);
  EXPECT_FALSE(InputController::seatbeltPressed);
}

TEST_F(Buttons, TheAcceleratorWaitsForTheDriveToStart) {
  InputController& b = Button([](InputController& b) { b.accelerate = true; });
  b.OnPress(true);
  EXPECT_EQ(controller.gas, 0);
  EXPECT_FALSE(InputController::gasPressed);
  b.OnPress(false);

  gameplay.go = true;
  b.OnPress(true);
  EXPECT_EQ(controller.gas, 1);
  EXPECT_TRUE(InputController::gasPressed);
  b.OnPress(false);
  EXPECT_EQ(controller.gas, 0);
  EXPECT_FALSE(InputController::gasPressed);
}

TEST_F(Buttons, HeldButtonsRaiseTheirSharedFlagUntilRelease) {
  gameplay.go = true;
  struct Case {
    const char* name;
    bool InputController::*role;
    bool* flag;
  };
  for (const Case& k :
       {Case{"accelerate", &InputController::accelerate, &InputController::gasPressed},
        Case{"brake", &InputController::brake, &InputController::brakePressed},
        Case{"steer_left", &InputController::steer_left, &InputController::leftPressed},
        Case{"steer_right", &InputController::steer_right, &InputController::rightPressed},
        Case{"gear_drive", &InputController::gear_drive, &InputController::gearPressed},
        Case{"gear_reverse", &InputController::gear_reverse, &InputController::gearPressed},
        Case{"gear_up", &InputController::gear_up, &InputController::gearPressed},
        Case{"gear_down", &InputController::gear_down, &InputController::gearPressed},
        Case{"blink_left", &InputController::blink_left, &InputController::blinkerPressed},
        Case{"blink_right", &InputController::blink_right, &InputController::blinkerPressed}}) {
    SCOPED_TRACE(k.name);
    InputController& b = Button([&](InputController& b) { b.*k.role = true; });
    EXPECT_FALSE(InputController::CheckSomethingPressed());
    b.OnPress(true);
    EXPECT_TRUE(*k.flag);
    EXPECT_TRUE(InputController::CheckSomethingPressed());
    b.OnPress(false);
    EXPECT_FALSE(*k.flag);
    EXPECT_FALSE(InputController::CheckSomethingPressed());
  }
  InputController::sWheelPressed = InputController::seatbeltPressed = true;
  InputController::RestartPressed();
  EXPECT_FALSE(InputController::CheckSomethingPressed());
}

TEST_F(Buttons, OptionsActOnReleaseOnly) {
  for (const auto& [role, mode] : {std::pair{&InputController::options_buttons, 1},
                                   std::pair{&InputController::options_wheels, 2},
                                   std::pair{&InputController::options_tilt, 0}}) {
    SCOPED_TRACE(mode);
    Level::SetDrivingMode(7);
    InputController& b = Button([&](InputController& b) { b.*role = true; });
    b.OnPress(true);
    EXPECT_EQ(Level::GetDrivingMode(), 7);
    b.OnPress(false);
    EXPECT_EQ(Level::GetDrivingMode(), mode);
  }
}

TEST_F(Buttons, SteeringButtonsHoldFullLockInButtonsModeDespiteTheWheel) {
  Level::SetDrivingMode(1);
  controller.RefreshSteeringMode();
  InputController& left = Button([](InputController& b) { b.steer_left = true; });
  // The wheel's step runs after the buttons' in this scene: it must not overwrite them.
  engine.CreateObject("Wheel").AddComponent<game::TouchSteeringWheel>();
  left.OnPress(true);
  Frames(3);
  EXPECT_EQ(controller.steer, -1);
  EXPECT_EQ(controller.steerInput, -1);
  left.OnPress(false);
  EXPECT_EQ(controller.steer, 0);
  EXPECT_FALSE(left.goLeft);
  Frames(1);
  EXPECT_EQ(controller.steer, 0);
}

TEST_F(Buttons, GearUpAtTopGearStillPushesTheKnobAndItComesBack) {
  engine::Drivetrain& train = DrivetrainOf(bus);
  train.automatic = false;
  ASSERT_TRUE(train.ShiftTo(train.gearCount() - 1));
  Frames(1);
  // The knob's heights are root-space figures (0.2 at rest, 0.05 of push, 0.01 a frame) on
  // the canvas, where a root unit is 360 canvas units.
  engine::Object& knob = engine.CreateObject("Knob");
  knob.transform().SetPosition({0, 72, 0});
  InputController& up = Button([&](InputController& b) {
    b.gear_up = true;
    b.gear_knob = &knob;
  });
  up.OnPress(true);
  EXPECT_TRUE(InputController::gearPressed);
  EXPECT_EQ(up.direction_manual, 1);
  Frames(1);
  EXPECT_EQ(train.gear(), train.gearCount() - 1);
  EXPECT_NEAR(knob.transform().position().y, 75.6f, 1e-3f);
  float highest = 0;
  for (int i = 0; i < 30 && up.direction_manual != 0; ++i) {
    Frames(1);
    highest = std::max(highest, knob.transform().position().y);
  }
  EXPECT_FLOAT_EQ(highest, 90);
  EXPECT_EQ(up.direction_manual, 0);
  EXPECT_EQ(up.returning, 0);
  EXPECT_FLOAT_EQ(knob.transform().position().y, 72);

  // Down from first gear into neutral, the knob dipping to 0.15 and back.
  ASSERT_TRUE(train.ShiftTo(2));
  InputController& down = Button([&](InputController& b) {
    b.gear_down = true;
    b.gear_knob = &knob;
  });
  down.OnPress(true);
  down.OnPress(false);
  EXPECT_FALSE(InputController::gearPressed);
  float lowest = 1000;
  for (int i = 0; i < 30 && down.direction_manual != 0; ++i) {
    Frames(1);
    lowest = std::min(lowest, knob.transform().position().y);
  }
  EXPECT_EQ(train.gear(), 1);
  EXPECT_FLOAT_EQ(lowest, 54);
  EXPECT_FLOAT_EQ(knob.transform().position().y, 72);
}

TEST_F(Buttons, HoldingTheBrakeLightsTheBrakeLampsUntilRelease) {
  engine::Object& lamp = engine.CreateObject("BrakeLamp", &bus.transform());
  engine::Object& flare = engine.CreateObject("Flare", &lamp.transform());
  flare.SetActive(false);
  auto& light = lamp.AddComponent<game::VehicleLight>();
  light.halo = light.has_flares = true;
  light.flares = {&flare};
  auto& body = bus.AddComponent<game::Vehicle>();
  body.stops = {&light};
  gameplay.vehicle = &body;
  Frames(1);
  InputController& b = Button([](InputController& b) { b.brake = true; });
  b.OnPress(true);
  EXPECT_EQ(controller.brakeValue, 1);
  EXPECT_TRUE(flare.activeSelf());
  Frames(10);
  EXPECT_TRUE(flare.activeSelf());
  b.OnPress(false);
  EXPECT_EQ(controller.brakeValue, 0);
  EXPECT_FALSE(flare.activeSelf());
}

class SceneButtons : public Buttons {
 protected:
  SceneButtons() {
    engine.scenes().Add({"LoadGameplay", nullptr, [](engine::Engine&) {}});
  }
};

TEST_F(SceneButtons, RestartGoesThroughTheLoadingSceneAtFullSpeed) {
  engine::Time::SetTimeScale(0);
  Level::map = 5;
  Level::route = 2;
  Level::free_ride = 1;
  Level::freeride_weather = game::night_fog;
  InputController& b = Button([](InputController& b) { b.pause_btn_restart = true; });
  b.OnPress(true);
  EXPECT_EQ(Level::loadGame, 1);
  // The same drive again: every other drive parameter is kept.
  EXPECT_EQ(Level::map, 5);
  EXPECT_EQ(Level::route, 2);
  EXPECT_EQ(Level::free_ride, 1);
  EXPECT_EQ(Level::freeride_weather, game::night_fog);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  Frames(1);
  EXPECT_EQ(engine.scenes().activeSceneName(), "LoadGameplay");
}

TEST_F(SceneButtons, NextRouteStepsOnceEvenWhenPressAndReleaseShareAFrame) {
  Level::route = 2;
  Level::map = 7;
  InputController& b = Button([](InputController& b) { b.wf_btn_nextlevel = true; });
  b.OnPress(true);
  b.OnPress(false);
  EXPECT_EQ(Level::route, 3);
  EXPECT_EQ(Level::map, 7);
  EXPECT_EQ(Level::loadGame, 1);
  Frames(1);
  EXPECT_EQ(engine.scenes().activeSceneName(), "LoadGameplay");
}

TEST_F(SceneButtons, MainMenuBanksAMultiplayerDrivesXpOnce) {
  for (const auto& [multiplayer, total] : {std::pair{0, 500}, std::pair{1, 620}}) {
    SCOPED_TRACE(multiplayer);
    Level::SetTotalXP(500);
    Level::multiplayer = multiplayer;
    Level::loadGame = 1;
    gameplay.xp_points = 120;
    InputController& b = Button([](InputController& b) { b.pause_btn_mainmenu = true; });
    b.OnPress(true);
    b.OnPress(false);
    EXPECT_EQ(Level::GetTotalXP(), total);
    EXPECT_EQ(Level::loadGame, 0);
  }
}

TEST_F(Buttons, ShareOpensTheConfiguredLinkOnReleaseAndSaysWhenOneIsMissing) {
  engine::ServiceSettings settings;
  settings.links.shareFirstNetwork = "https://share.example/first?u=store";
  engine.AddModule<engine::ServicesModule>(engine, settings);
  std::vector<std::string> opened;
  platform.openUrlHook = [&](const std::string& url) { opened.push_back(url); };

  InputController& first = Button([](InputController& b) { b.share_google = true; });
  first.OnPress(true);
  EXPECT_TRUE(opened.empty());
  first.OnPress(false);
  EXPECT_EQ(opened, std::vector<std::string>{"https://share.example/first?u=store"});

  engine::LogCapture log;
  InputController& second = Button([](InputController& b) { b.share_facebook = true; });
  second.OnPress(false);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(log.Contains("shareSecondNetwork is not configured")) << log.lines().size();
}

}  // namespace
}  // namespace kbtest
