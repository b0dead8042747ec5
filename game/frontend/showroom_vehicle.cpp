#include "game/frontend/showroom_vehicle.h"

namespace game {

KB_COMPONENT(ShowroomVehicle)

}  // namespace game
