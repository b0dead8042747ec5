#include "game/bus/cam_fixed.h"

namespace game {

KB_COMPONENT(CamFixed)

// Placeholder bodies, replaced as each part is built.
void CamFixed::LateUpdate() {}

}  // namespace game
