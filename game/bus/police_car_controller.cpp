#include "game/bus/police_car_controller.h"

namespace game {

KB_COMPONENT(PoliceCarController)

// Placeholder bodies, replaced as each part is built.
void PoliceCarController::GetInput(engine::CarInput&) {}

}  // namespace game
