#include "game/guidance/drive_progress.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/bus/vehicle_controller.h"
#include "game/gameplay/main_gameplay.h"
#include "game/profile/level.h"

namespace game {

DriveProgress ReadDriveProgress(const engine::Object& holder) {
  DriveProgress d;
  const MainGameplay* drive = holder.GetComponent<MainGameplay>();
  if (!drive) return d;
  const MainGameplay& main = *drive;
  d.found = true;
  d.career = Level::free_ride == 0 && Level::multiplayer == 0;
  d.running = !main.win_or_fail;
  // The drive hides the dashboard with the other driving panels while it is paused, while
  // the doors are open at a stop and while a start panel is up (a scene without one has only
  // the pause to go by); and the doors button comes up once the bus stands at a stop, which
  // is then reached.
  const engine::Object* dashboard = main.Panel_Dashboard.get();
  const engine::Object* doors = main.Panel_Doors.get();
  d.driving = !MainGameplay::paused && (!dashboard || dashboard->activeInHierarchy()) &&
              !(doors && doors->activeInHierarchy());
  d.next_stop = main.current_bus_station;
  // The driven body: the front section of an articulated bus.
  if (const VehicleController* bus = main.vController.get()) {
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
