#include "game/gameplay/route.h"

#include <string>

namespace game {

KB_COMPONENT(Route)

}  // namespace game
