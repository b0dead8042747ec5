#include "game/bus/cam_mouse_orbit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "game/bus/input_controller.h"

namespace game {

KB_COMPONENT(CamMouseOrbit)

namespace {

// Distance change per pixel of pinch.
constexpr float kPinchSpeed = 0.1f;

}  // namespace

void CamMouseOrbit::Start() {
  const engine::Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x + height_adjustment;
  // The orbit sets the rotation itself; physics must not spin the camera.
  if (auto* body = object().GetComponent<engine::RigidBody>()) body->SetFreezeRotation(true);
}

void CamMouseOrbit::Update() {
  const int count = engine::Input::touchCount();
  if (count != 1 && count != 2) return;
  // A finger on a driving control is driving, not looking around.
  if (InputController::CheckSomethingPressed()) return;

  if (count == 1) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Moved) return;
    x += touch.deltaPosition.x * xSpeed;
    y -= touch.deltaPosition.y * ySpeed;
    return;
  }

  const engine::Touch a = engine::Input::GetTouch(0);
  const engine::Touch b = engine::Input::GetTouch(1);
  if (a.phase != engine::TouchPhase::Moved || b.phase != engine::TouchPhase::Moved) return;
  const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
  const float now = glm::length(a.position - b.position);
  // Spreading the fingers brings the camera closer.
  distance += (before - now) * kPinchSpeed;
}

void CamMouseOrbit::LateUpdate() {
  const engine::Object* point = target.get();
  if (!point) return;
  const float dt = engine::Time::deltaTime();

  y = ClampAngle(y, yMinLimit, yMaxLimit);
  distance = std::max(distMinLimit, std::min(distance, distMaxLimit));
  dist += (distance - dist) * engine::Clamp01(distDamping * dt);

  const engine::Vec3 pointAngles = point->transform().eulerAngles();
  const engine::Quat wanted =
      engine::QuatFromEuler({y + pointAngles.x, x + pointAngles.y - initialAngle, 0});
  const engine::Quat rotation =
      glm::slerp(transform().rotation(), wanted, engine::Clamp01(orbitDamping * dt));

  engine::Vec3 position = point->transform().position() + rotation * engine::Vec3(0, 0, -dist);
  if (shake > 0) {
    position += engine::Random::insideUnitSphere() * shakeAmount;
    shake -= decreaseFactor * dt;
  }
  transform().SetPositionAndRotation(position, rotation);
}

float CamMouseOrbit::ClampAngle(float angle, float min, float max) {
  // Bad numbers would never leave the turn-counting below.
  if (!std::isfinite(angle) || !std::isfinite(min) || !std::isfinite(max)) {
    return std::isfinite(min) ? min : 0.0f;
  }
  // Whole turns counted at once rather than one by one, so a huge angle cannot stall here.
  if (max < min) max += 360 * std::ceil((min - max) / 360);
  if (angle > max) angle -= 360 * std::ceil((angle - max) / 360);
  if (angle < min) angle += 360 * std::ceil((min - angle) / 360);
  if (angle > max) return angle - (min + max) / 2 < 180 ? max : min;
  return angle < min ? min : angle;  // rounding of very large angles
}

}  // namespace game
