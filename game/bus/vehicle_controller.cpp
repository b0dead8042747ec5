#include "game/bus/vehicle_controller.h"

namespace game {

KB_COMPONENT(VehicleController)

// Placeholder bodies, replaced as each part is built.
void VehicleController::Awake() {}
void VehicleController::RefreshSteeringMode() {}
void VehicleController::GearForward() {}
void VehicleController::GearReverse() {}
void VehicleController::ManualUp() {}
void VehicleController::ManualDown() {}
void VehicleController::SetDamage() {}
void VehicleController::RepairCar() {}
void VehicleController::GetInput(engine::CarInput&) {}

}  // namespace game
