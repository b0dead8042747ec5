// The on-screen steering wheel (layout by screen width, which touches grab it, the dead zone,
// return to centre, the speed bands, drawing) and the sensitivity slider.
#include "game/bus/touch_steering_wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "controls_fixture.h"
#include "engine/platform/screen.h"
#include "engine/ui/gui.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_module.h"
#include "game/bus/input_controller.h"
#include "game/bus/slider_sensitivity.h"
#include "game/profile/level.h"

namespace kbtest {
namespace {

using game::TouchSteeringWheel;
using game::VehicleController;

// The wheel on a 1280 × 720 screen (270 px, centre at (145, 145) in touch coordinates) with
// a bus controller in wheel mode that does not run, so that the test sets its speed.
class Wheel : public ControlsTest {
 protected:
  Wheel() : ui(engine.AddModule<engine::UiModule>()) {
    game::Level::SetDrivingMode(2);
    controller = &ControllerOf(SpawnBus());
    controller->SetEnabled(false);
    Gameplay(controller);
    wheel = &engine.CreateObject("Wheel").AddComponent<TouchSteeringWheel>();
    Frames(1);
  }

  engine::Vec2 Center() const { return wheel->wheelCenter; }
  engine::Vec2 AtCenter(float dx, float dy) const { return Center() + engine::Vec2{dx, dy}; }

  engine::UiModule& ui;
  VehicleController* controller = nullptr;
  TouchSteeringWheel* wheel = nullptr;
};

TEST_F(Wheel, SizeAndPlaceFollowTheScreenWidth) {
  for (const auto& [width, size] :
       {std::pair{800, 190.0f}, std::pair{801, 256.0f}, std::pair{1279, 256.0f},
        std::pair{1280, 270.0f}, std::pair{1749, 270.0f}, std::pair{1750, 450.0f}}) {
    SCOPED_TRACE(width);
    engine::Screen::SetSize(width, 1000);
    auto& w = engine.CreateObject("Wheel").AddComponent<TouchSteeringWheel>();
    Frames(1);
    EXPECT_EQ(w.wheelSize, size);
    EXPECT_EQ(w.wheelPosition, (engine::UiRect{10, 1000 - size - 10, size, size}));
    EXPECT_EQ(w.wheelCenter, (engine::Vec2{size / 2 + 10, size / 2 + 10}));
    engine.DestroyImmediate(w.object());
  }
}

TEST_F(Wheel, OnlyATouchThatBeginsOnTheWheelGrabsIt) {
  // Begins beside the wheel and slides onto it: never grabs.
  const int outside = input.InjectTouchDown({400, 145});
  Frames(1);
  input.InjectTouchMove(outside, AtCenter(0, 60));
  Frames(2);
  EXPECT_FALSE(wheel->wheelBeingHeld);
  EXPECT_FALSE(game::InputController::sWheelPressed);
  input.InjectTouchMove(outside, AtCenter(60, 0));
  Frames(1);
  EXPECT_EQ(wheel->wheelAngle, 0);
  input.InjectTouchUp(outside);
  Frames(1);

  // The far edges of the square are outside it.
  const int edge = input.InjectTouchDown({280, 145});
  Frames(1);
  EXPECT_FALSE(wheel->wheelBeingHeld);
  input.InjectTouchUp(edge);
  Frames(1);

  const int inside = input.InjectTouchDown(AtCenter(0, 60));
  Frames(1);
  EXPECT_TRUE(wheel->wheelBeingHeld);
  Frames(1);
  EXPECT_TRUE(game::InputController::sWheelPressed);
  input.InjectTouchUp(inside);
  Frames(2);
  EXPECT_FALSE(wheel->wheelBeingHeld);
  EXPECT_FALSE(game::InputController::sWheelPressed);
}

TEST_F(Wheel, CirclingTurnsTheWheelOutsideTheDeadZoneOnly) {
  const int finger = input.InjectTouchDown(AtCenter(0, 60));  // straight up
  Frames(1);
  // A quarter turn clockwise, right of the centre: the wheel goes clockwise (negative).
  input.InjectTouchMove(finger, AtCenter(60, 0));
  Frames(1);
  EXPECT_NEAR(wheel->wheelAngle, -90, 1e-3f);
  // Within 20 px of the centre the finger turns nothing, and leaving that zone makes no jump.
  input.InjectTouchMove(finger, AtCenter(5, 5));
  Frames(1);
  EXPECT_NEAR(wheel->wheelAngle, -90, 1e-3f);
  input.InjectTouchMove(finger, AtCenter(-60, 60));
  Frames(1);
  EXPECT_NEAR(wheel->wheelAngle, -90, 1e-3f);
  // Anticlockwise on the left side, from up-left to left: the wheel goes back 45 degrees.
  input.InjectTouchMove(finger, AtCenter(-60, 0));
  Frames(1);
  EXPECT_NEAR(wheel->wheelAngle, -45, 1e-3f);
  // Held turning stays within the lock.
  wheel->wheelAngle = 490;
  input.InjectTouchMove(finger, AtCenter(-60, -60));
  Frames(1);
  EXPECT_EQ(wheel->wheelAngle, 500);
  input.InjectTouchUp(finger);
  Frames(1);
}

TEST_F(Wheel, ReturnsToCentreAt200DegreesPerSecond) {
  wheel->wheelAngle = 90;
  Frames(26);  // 0.433 s
  EXPECT_GT(wheel->wheelAngle, 0);
  EXPECT_LT(wheel->wheelAngle, 4);
  Frames(2);  // 0.45 s and one more frame
  EXPECT_EQ(wheel->wheelAngle, 0);
  wheel->wheelAngle = -30;
  Frames(5);
  EXPECT_NEAR(wheel->wheelAngle, -30 + 5 * 200 / 60.0f, 1e-3f);
}

TEST_F(Wheel, TheFasterTheBusTheLessDirectTheWheel) {
  wheel->wheelFreeSpeed = 0;  // hold the angle still
  wheel->wheelAngle = -250;
  for (const auto& [speed, steer] :
       {std::pair{0.0f, 0.7f}, std::pair{24.9f, 0.7f}, std::pair{30.0f, 0.5f},
        std::pair{50.0f, 0.3f}, std::pair{79.9f, 0.3f}, std::pair{80.0f, 0.1f},
        std::pair{110.0f, 0.1f}}) {
    SCOPED_TRACE(speed);
    controller->vehicleSpeed = speed;
    Frames(1);
    EXPECT_NEAR(controller->steer, steer, 1e-5f);
  }
  // Reversing: the demand is left as it was.
  controller->steer = 0.25f;
  controller->vehicleSpeed = -3;
  Frames(1);
  EXPECT_EQ(controller->steer, 0.25f);
  // Full left lock at low speed.
  controller->vehicleSpeed = 10;
  wheel->wheelAngle = 500;
  Frames(1);
  EXPECT_NEAR(controller->steer, -1.4f, 1e-5f);
}

TEST_F(Wheel, DrawsTurnedAboutItsPivotOnlyWhenVisible) {
  wheel->wheelTexture.asset =
      std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
  wheel->wheelFreeSpeed = 0;
  wheel->wheelAngle = 90;
  wheel->deltaPivot = {5, 0};
  Frames(1);
  ASSERT_EQ(ui.gui().draws.size(), 1u);
  const engine::GuiState::Draw& d = ui.gui().draws[0];
  EXPECT_EQ(d.rect, wheel->wheelPosition);
  // Turned by -90 degrees (anticlockwise on the screen) about the pivot.
  const engine::Affine2 m = engine::AffineFromMatrix(d.matrix);
  const engine::Vec2 pivot = wheel->wheelPosition.center() + wheel->deltaPivot;
  const engine::Vec2 p = m.linear * pivot + m.offset;
  EXPECT_NEAR(p.x, pivot.x, 1e-3f);
  EXPECT_NEAR(p.y, pivot.y, 1e-3f);
  const engine::Vec2 right = m.linear * engine::Vec2{1, 0};
  EXPECT_NEAR(right.x, 0, 1e-5f);
  EXPECT_NEAR(right.y, -1, 1e-5f);                       // screen right turns to screen up
  EXPECT_EQ(engine::GUI::matrix(), engine::Mat4(1.0f));  // restored afterwards

  wheel->visible = false;
  Frames(1);
  EXPECT_TRUE(ui.gui().draws.empty());
}

using Slider = ControlsTest;

TEST_F(Slider, StoresTheSliderValuePlusAHalfAsSensitivity) {
  auto& slider = engine.CreateObject("Slider").AddComponent<engine::UiSlider>();
  auto& s = slider.object().AddComponent<game::SliderSensitivity>();
  s.slider = &slider;
  game::Level::SetSensitivity(1.0f);
  slider.value = 0;
  s.OnPress(true);  // a press alone stores nothing
  EXPECT_FLOAT_EQ(game::Level::GetSensitivity(), 1.0f);
  s.OnPress(false);
  EXPECT_FLOAT_EQ(game::Level::GetSensitivity(), 0.5f);
  slider.value = 1;
  s.OnDragForeground();
  EXPECT_FLOAT_EQ(game::Level::GetSensitivity(), 1.5f);
  slider.value = 0.25f;
  s.OnPressBackground(true);
  EXPECT_FLOAT_EQ(game::Level::GetSensitivity(), 0.75f);
}

}  // namespace
}  // namespace kbtest
