// The bus's lamps and signals: headlight phases with the road projector, indicators and
// hazard lights with their HUD faces and the one-second blink, brake and reversing lamps.
#include "engine/core/object.h"
#include "game/bus/bus_lamps.h"
#include "game/bus/bus_reports.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_detail.h"
#include "game/bus/vehicle_light.h"

namespace game {
void Vehicle::Headlights(int phase) {
  ShowHeadlightPhase(phase, projection_light.get(), low_beam, high_beam);
  headlight_phase = phase;
}

int Vehicle::HeadlightSwitch() {
  if (headlight_phase >= 0 && headlight_phase <= 2) Headlights((headlight_phase + 1) % 3);
  return headlight_phase;
}

void Vehicle::TurnSignals(int dir) {
  if (hazards) {
    Hazards();
    if (BusReports* m = main.get()) m->ShowHazards(false);
  }
  if (dir == 1) {
    Blinkers(-1, false);
    leftBlinkers = false;
    rightBlinkers = true;
  } else if (dir == -1) {
    Blinkers(1, false);
    leftBlinkers = true;
    rightBlinkers = false;
  } else if (dir == 0) {
    Blinkers(0, false);
  }
  if (leftBlinkers || rightBlinkers)
    vehicle_detail::Play(sound_blink);
  else
    vehicle_detail::Stop(sound_blink);
}

void Vehicle::Hazards() {
  if (leftBlinkers || rightBlinkers) TurnSignals(0);
  hazards = !hazards;
  if (hazards)
    vehicle_detail::Play(sound_blink);
  else
    vehicle_detail::Stop(sound_blink);
}

void Vehicle::Blinkers(int dir, bool b) {
  BusReports* const m = main.get();
  const auto left = [&](bool lit) {
    TurnAll(blinkers_left, lit);
    if (m) m->ShowBlinker(-1, lit);
  };
  const auto right = [&](bool lit) {
    TurnAll(blinkers_right, lit);
    if (m) m->ShowBlinker(1, lit);
  };
  if (dir == -1) {
    left(b);
  } else if (dir == 1) {
    right(b);
  } else if (dir == 0) {
    left(false);
    right(false);
    leftBlinkers = false;
    rightBlinkers = false;
  }
}

void Vehicle::HazardLights(bool on) {
  TurnAll(blinkers_left, on);
  TurnAll(blinkers_right, on);
  if (BusReports* m = main.get()) m->ShowHazards(on);
}

void Vehicle::StepBlinkers() {
  const bool lit = BlinkLit(vehicle_detail::Now(), last_update_blinkers);
  if (hazards)
    HazardLights(lit);
  else if (leftBlinkers)
    Blinkers(-1, lit);
  else if (rightBlinkers)
    Blinkers(1, lit);
  else
    HazardLights(false);
}

void Vehicle::StopLights(bool on) {
  TurnAll(stops, on);
}

void Vehicle::RearLights(bool on) {
  TurnAll(rear_lights, on);
  if (on)
    vehicle_detail::Play(sound_reverse);
  else
    vehicle_detail::Stop(sound_reverse);
}

}  // namespace game
