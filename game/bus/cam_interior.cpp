#include "game/bus/cam_interior.h"

namespace game {

KB_COMPONENT(CamInterior)

// Placeholder bodies, replaced as each part is built.
void CamInterior::LateUpdate() {}

}  // namespace game
