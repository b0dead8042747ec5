#include "game/bus/police_car_controller.h"

#include "engine/vehicle/gearbox.h"

namespace game {

KB_COMPONENT(PoliceCarController)

void PoliceCarController::GetInput(engine::CarInput& input) {
  input.steer = steerVal;
  input.throttle = gas;
  input.brake = brakeVal;
  input.handbrake = 0;
  input.clutch = 0;
  input.startEngine = false;
  // The AI never reverses or idles in neutral; shifts above first are the package's own.
  // The base hands in the present gear as the target.
  if (input.targetGear < engine::kFirstGear + 1) input.targetGear = engine::kFirstGear;
}

}  // namespace game
