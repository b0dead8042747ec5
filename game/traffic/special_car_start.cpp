#include "game/traffic/special_car_start.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/bus/gameplay_lookup.h"
#include "game/bus/vehicle.h"
#include "game/traffic/special_car.h"

namespace game {

KB_COMPONENT(SpecialCarStart)

void SpecialCarStart::Start() {
  const std::string where = "SpecialCarStart on '" + name() + "': ";
  DriveControls* drive = FindSceneGameplay();
  Vehicle* bus = drive ? drive->Bus() : nullptr;
  if (!bus) {
    engine::Log::Warning(where + "no drive with a bus in the scene; no car is started");
    return;
  }
  engine::Object* container = waypoints.get();
  if (!car.asset || !container) {
    engine::Log::Error(where + (car.asset ? "no waypoint container" : "no car template") +
                       "; no car is started");
    return;
  }
  const engine::Transform& at = transform();
  engine::Object* copy = engine::Instantiate(*car.asset, engine(), at.position(), at.rotation());
  if (!copy) return;  // Instantiate has said why
  SpecialCar* special = copy->GetComponent<SpecialCar>();
  if (!special) {
    engine::Log::Error(where + "the template '" + car.path +
                       "' carries no police or escort car; it stands as scenery");
    return;
  }
  special->Initiate(*drive, *container, first_waypoint, bus->object(), lights_on);
  started = special;
}

}  // namespace game
