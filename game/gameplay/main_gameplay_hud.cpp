// The driving HUD's button faces (turn signals, headlights, the automatic gearbox) and the
// countdown text.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/gameplay/hud_util.h"
#include "game/gameplay/main_gameplay.h"

namespace game {
namespace {

std::string TwoDigits(int v) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", v);
  return text;
}

}  // namespace

void MainGameplay::TurnSignals(int dir) {
  Vehicle* bus = vehicle.get();
  if (!bus) return;
  if (const auto request = hud::TurnSignalRequest(dir, bus->leftBlinkers, bus->rightBlinkers))
    bus->TurnSignals(*request);
}

void MainGameplay::HeadlightsPhase(int p) {
  if (p < 0 || p > 2) return;
  hud::Show(sprite_lights_off, p == 0);
  hud::Show(sprite_low_beam_btn, p == 1);
  hud::Show(sprite_high_beam_btn, p == 2);
}

void MainGameplay::AutoGearSwitch(int g) {
  if (g != -1 && g != 1) return;
  const bool reverse = g == -1;
  gear_reverse = reverse;
  hud::Show(gear_drive_on, !reverse);
  hud::Show(gear_drive_off, reverse);
  hud::Show(gear_reverse_on, reverse);
  hud::Show(gear_reverse_off, !reverse);
  if (VehicleController* vc = vController.get()) {
    if (reverse)
      vc->GearReverse();
    else
      vc->GearForward();
  }
  if (vehicle) vehicle->RearLights(reverse);
}

std::string MainGameplay::FormatCountdown(int seconds) {
  // Widened first: the absolute value of the most negative int does not fit an int.
  const long long total = std::llabs(static_cast<long long>(seconds));
  const std::string prefix = seconds < 0 ? "-" : "";
  return prefix + TwoDigits(static_cast<int>(total / 60)) + ":" +
         TwoDigits(static_cast<int>(total % 60));
}

}  // namespace game
