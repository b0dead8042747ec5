// What the drive answers the bus and the driver's controls: the bus's controller and camera,
// which stop may be served, the route's leg allowances and the stop bookkeeping, and the HUD
// faces the bus's state shows on.
#include <optional>

#include "engine/core/object.h"
#include "game/bus/camera_control.h"
#include "game/bus/stop_zone.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/gameplay/hud_util.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/route.h"
#include "game/profile/level.h"

namespace game {

VehicleController* MainGameplay::Controller() const {
  return vController.get();
}

CameraControl* MainGameplay::Camera() const {
  return main_camera.get();
}

Vehicle* MainGameplay::Bus() const {
  return vehicle.get();
}

bool MainGameplay::OffersDoors(const StopZone& stop) const {
  // A stop is used once; a multiplayer room's stops come back refilled as new stops and are
  // served in any order.
  if (stop.Served()) return false;
  if (Level::multiplayer != 0 || stop.RouteIndex() < 0) return true;
  return stop.RouteIndex() == current_bus_station;
}

std::optional<int> MainGameplay::LegAllowance(int leg) const {
  const Route* r = route.get();
  if (!r || leg < 0 || leg >= static_cast<int>(r->stations_time.size())) return std::nullopt;
  return r->stations_time[static_cast<size_t>(leg)];
}

int MainGameplay::AdvanceStop() {
  return ++current_bus_station;
}

void MainGameplay::CountBoarding(int passengers) {
  tot_passengers += passengers;
  // Judged at the doors: the leg's time had not run out on arrival.
  if (sec_to_next_stop >= 0) ++tot_routes_on_time;
}

void MainGameplay::ShowDoorsButton(bool shown, bool attention) {
  SetDoorsButton(shown, attention);
}

void MainGameplay::ShowDoorsFace(bool close) {
  SetDoorsFace(close);
}

void MainGameplay::ShowLetterbox(bool shown) {
  SetLetterbox(shown);
}

void MainGameplay::ShowBlinker(int side, bool lit) {
  SetBlinker(side, lit);
}

void MainGameplay::ShowHazards(bool on) {
  SetHazards(on);
}

void MainGameplay::ShowInteriorRain(bool on) {
  if (fx_weather) hud::Show(rainInt, on);
}

}  // namespace game
