#include "game/multiplayer/face_camera.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace game {

KB_COMPONENT(FaceCamera)

void FaceCamera::LateUpdate() {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Vec3 from = cam->transform().position();
  const engine::Vec3 at = transform().position();
  // A label reads along its own +z: +z points away from the camera.
  const float yaw = std::atan2(at.x - from.x, at.z - from.z) * 57.29578f;
  transform().SetEulerAngles({0, yaw, 0});
}

}  // namespace game
