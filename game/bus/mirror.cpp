#include "game/bus/mirror.h"

namespace game {

KB_COMPONENT(Mirror)

// Placeholder bodies, replaced as each part is built.
void Mirror::SwitchMirrors(bool) {}

}  // namespace game
