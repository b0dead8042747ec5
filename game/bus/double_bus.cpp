#include "game/bus/double_bus.h"

namespace game {

KB_COMPONENT(DoubleBus)

}  // namespace game
