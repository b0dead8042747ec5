// The driver's choices that the HUD's button faces follow: turn signals, headlights, the
// automatic gearbox.
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/gameplay/hud_util.h"
#include "game/gameplay/main_gameplay.h"

namespace game {

void MainGameplay::TurnSignals(int dir) {
  Vehicle* bus = vehicle.get();
  if (!bus) return;
  if (const auto request = hud::TurnSignalRequest(dir, bus->leftBlinkers, bus->rightBlinkers))
    bus->TurnSignals(*request);
}

void MainGameplay::HeadlightsPhase(int p) {
  SetHeadlightsFace(p);
}

void MainGameplay::AutoGearSwitch(int g) {
  if (g != -1 && g != 1) return;
  const bool reverse = g == -1;
  gear_reverse = reverse;
  SetGearFaces(reverse);
  if (VehicleController* vc = vController.get()) {
    if (reverse)
      vc->GearReverse();
    else
      vc->GearForward();
  }
  if (vehicle) vehicle->RearLights(reverse);
}


}  // namespace game
