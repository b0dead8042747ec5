#include "game/bus/car_cameras.h"

namespace game {

KB_COMPONENT(CarCameras)

}  // namespace game
