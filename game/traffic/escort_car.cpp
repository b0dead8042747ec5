#include "game/traffic/escort_car.h"

namespace game {

KB_COMPONENT(EscortCar)

}  // namespace game
