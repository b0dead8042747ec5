#include "game/guidance/drive_progress.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/bus/drive_controls.h"
#include "game/bus/vehicle_controller.h"
#include "game/gameplay/drive_view.h"
#include "game/gameplay/main_gameplay.h"
#include "game/profile/level.h"

namespace game {

DriveProgress ReadDriveProgress(const engine::Object& holder) {
  DriveProgress d;
  const DriveControls* drive = holder.GetComponent<DriveControls>();
  const auto* view = dynamic_cast<const DriveView*>(drive);
  if (!drive || !view) return d;
  d.found = true;
  d.career = Level::free_ride == 0 && Level::multiplayer == 0;
  d.running = !view->Ended();
  // Paused, doors open at a stop, a start panel up: the driving panels are away. And the
  // doors button comes up once the bus stands at a stop, which is then reached.
  d.driving = view->DrivingPanelsShown() && !view->OffersDoorsButton();
  d.next_stop = view->Tally().stops_served;
  // The driven body: the front section of an articulated bus.
  if (const VehicleController* bus = drive->Controller()) {
    d.has_bus = true;
    d.bus_position = bus->transform().position();
    d.bus_forward = bus->transform().forward();
  }
  return d;
}

std::string DrivenRouteName() {
  return MainGameplay::GetRouteName();
}

}  // namespace game
