#include "game/bus/touch_steering_wheel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/gui.h"
#include "game/bus/gameplay_lookup.h"
#include "game/bus/input_controller.h"
#include "game/bus/vehicle_controller.h"

namespace game {

KB_COMPONENT(TouchSteeringWheel)

namespace {

constexpr float kMargin = 10;    // pixels from the left and bottom screen edges
constexpr float kDeadZone = 20;  // pixels around the centre where a finger turns nothing
constexpr int kWheelMode = 2;    // the controller's driving mode that steers by this wheel

float WheelSizeFor(int screenWidth) {
  if (screenWidth <= 800) return 190;
  if (screenWidth < 1280) return 256;
  if (screenWidth < 1750) return 270;
  return 450;
}

// Unsigned angle in degrees (0..180) between the screen's up direction and v.
float FingerAngle(engine::Vec2 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length == 0) return 0;
  return glm::degrees(std::acos(std::clamp(v.y / length, -1.0f, 1.0f)));
}

bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_MIN * 8);
}

// The less direct the wheel, the faster the bus; 0 means no write (reversing).
float SpeedFactor(float speed) {
  if (speed < 0) return 0;
  if (speed < 25) return 0.7f;
  if (speed < 50) return 0.5f;
  if (speed < 80) return 0.3f;
  return 0.1f;
}

}  // namespace

void TouchSteeringWheel::Awake() {
  if (!main) main = FindSceneGameplay();
  if (!main)
    engine::Log::Errorf("TouchSteeringWheel on '{}': no drive in the scene", name());
}

void TouchSteeringWheel::Start() {
  const float screenHeight = static_cast<float>(engine::Screen::height());
  wheelSize = WheelSizeFor(engine::Screen::width());
  wheelPosition = {kMargin, screenHeight - wheelSize - kMargin, wheelSize, wheelSize};
  wheelCenter = {wheelSize / 2 + kMargin, wheelSize / 2 + kMargin};
  wheelAngle = 0;
  wheelBeingHeld = false;
}

void TouchSteeringWheel::Update() {
  const std::vector<engine::Touch>& touches = engine::Input::touches();
  if (!wheelBeingHeld) {
    InputController::sWheelPressed = false;
    const float screenHeight = static_cast<float>(engine::Screen::height());
    for (const engine::Touch& t : touches) {
      if (t.phase != engine::TouchPhase::Began) continue;
      // Touches count from the bottom, the wheel's square from the top.
      if (!wheelPosition.Contains({t.position.x, screenHeight - t.position.y})) continue;
      wheelBeingHeld = true;
      wheelTempAngle = FingerAngle(t.position - wheelCenter);
      touchId = t.fingerId;
    }
    if (!Approximately(wheelAngle, 0)) {
      const float step = wheelFreeSpeed * engine::Time::deltaTime();
      if (step > std::fabs(wheelAngle)) {
        wheelAngle = 0;
        return;
      }
      wheelAngle += wheelAngle > 0 ? -step : step;
    }
  } else {
    InputController::sWheelPressed = true;
    const auto held = std::find_if(touches.begin(), touches.end(),
                                   [&](const engine::Touch& t) { return t.fingerId == touchId; });
    if (held == touches.end()) {
      // The finger is gone without an end (input lost, say): let go.
      wheelBeingHeld = false;
    } else {
      const engine::Touch& t = *held;
      if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
        wheelBeingHeld = false;
      const engine::Vec2 fromCenter = t.position - wheelCenter;
      const float angle = FingerAngle(fromCenter);
      if (glm::length(fromCenter) > kDeadZone) {
        // Circling clockwise turns the wheel clockwise (to negative angles) on either side.
        if (t.position.x > wheelCenter.x)
          wheelAngle -= angle - wheelTempAngle;
        else if (t.position.x < wheelCenter.x)
          wheelAngle += angle - wheelTempAngle;
      }
      wheelAngle = std::clamp(wheelAngle, -maximumAngle, maximumAngle);
      wheelTempAngle = angle;
    }
  }

  // In the other modes the steering buttons or the tilt own the demand.
  VehicleController* controller = main ? main->Controller() : nullptr;
  if (!controller || controller->drivingMode != kWheelMode) return;
  const float k = SpeedFactor(controller->vehicleSpeed);
  if (k == 0) return;
  controller->steer = -wheelAngle / (maximumAngle * 0.5f) * k;
}

void TouchSteeringWheel::OnGUI() {
  if (!visible) return;
  const engine::Mat4 saved = engine::GUI::matrix();
  const engine::Vec2 pivot = wheelPosition.center() + deltaPivot;
  engine::GUIUtility::RotateAroundPivot(-wheelAngle, pivot);
  engine::GUI::DrawTexture(wheelPosition, wheelTexture.asset);
  engine::GUI::SetMatrix(saved);
}

}  // namespace game
