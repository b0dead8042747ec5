#include "game/bus/cam_mouse_orbit.h"

namespace game {

KB_COMPONENT(CamMouseOrbit)

// Placeholder bodies, replaced as each part is built.
void CamMouseOrbit::Start() {}
void CamMouseOrbit::Update() {}
void CamMouseOrbit::LateUpdate() {}
float CamMouseOrbit::ClampAngle(float angle, float, float) {
  return angle;
}

}  // namespace game
