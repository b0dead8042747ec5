#include "game/bus/wipers.h"

namespace game {

KB_COMPONENT(Wipers)

// Placeholder bodies, replaced as each part is built.
void Wipers::FixedUpdate() {}

}  // namespace game
