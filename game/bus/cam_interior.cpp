#include "game/bus/cam_interior.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "game/bus/input_controller.h"

namespace game {

KB_COMPONENT(CamInterior)

namespace {

// Degrees of look per pixel of drag.
constexpr float kLookSpeed = 0.25f;
constexpr float kYawMin = -35, kYawMax = 40;

// One turn at most either way: the look offsets only ever drift a little past the range.
float IntoOneTurn(float angle) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return angle;
}

}  // namespace

void CamInterior::LateUpdate() {
  const engine::Object* eye = target.get();
  if (!eye) return;

  // A finger held on a driving control must not turn the driver's head.
  if (engine::Input::touchCount() > 0 && !InputController::CheckSomethingPressed()) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Moved) {
      x += touch.deltaPosition.x * kLookSpeed;
      y -= touch.deltaPosition.y * kLookSpeed;
    } else if (touch.phase == engine::TouchPhase::Ended ||
               touch.phase == engine::TouchPhase::Canceled) {
      // Letting go looks straight ahead again.
      x = 0;
      y = 0;
    }
  }

  x = std::clamp(IntoOneTurn(x), kYawMin, kYawMax);
  y = std::clamp(IntoOneTurn(y), std::min(yMinLimit, yMaxLimit), std::max(yMinLimit, yMaxLimit));

  const engine::Vec3 eyeAngles = eye->transform().eulerAngles();
  transform().SetPositionAndRotation(
      eye->transform().position(),
      engine::QuatFromEuler({y + eyeAngles.x, x + eyeAngles.y, eyeAngles.z}));
}

}  // namespace game
