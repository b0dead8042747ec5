#include "game/bus/door.h"

namespace game {

KB_COMPONENT(Door)

// Placeholder bodies, replaced as each part is built.
void Door::LateUpdate() {}

}  // namespace game
