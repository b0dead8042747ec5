// The bus body's life: creation, the start of the drive, and the order of its per-frame and
// per-physics-step work. The steps themselves live in vehicle_stop.cpp (stops, boarding and
// alighting), vehicle_signals.cpp (lamps and indicators) and vehicle_body.cpp (kneeling,
// collisions, sounds and other body effects).
#include "game/bus/vehicle.h"

#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/vehicle/axles.h"
#include "game/bus/bus_reports.h"
#include "game/bus/door.h"
#include "game/bus/mirror.h"
#include "game/bus/vehicle_controller.h"
#include "game/bus/vehicle_detail.h"
#include "game/bus/vehicle_light.h"
#include "game/bus/wipers.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(Vehicle)

void Vehicle::Awake() {
  axles = object().GetComponent<engine::Axles>();
}

void Vehicle::Start() {
  if (engine::Camera* cam = RearCam.get()) cam->SetEnabled(false);
  Blinkers(0, false);
  Headlights(0);
  RearLights(false);
  StopLights(false);
  if (engine::ParticleSystem* smoke = smoke_system.get(); smoke && smoke->isPlaying())
    smoke->Stop();
  if (engine::Axles* a = axles.get()) init_suspensionTravel = a->frontAxle.suspensionTravel;
  HideSitPassengers();

  // The countdown to the first stop.
  if (Level::free_ride == 0)
    if (BusReports* m = main.get())
      if (const std::optional<int> first = m->LegAllowance(0)) m->StartLeg(*first);

  last_update_crash = vehicle_detail::Now();
  prevPosition = transform().position();
}

void Vehicle::LateUpdate() {
  CheckArrival();
  CheckDeparture();
  StepAlighting();
  StepBlinkers();
  StepBodyEffects();
}

void Vehicle::FixedUpdate() {
  StepKneeling();
}

float Vehicle::Speed() const {
  if (const BusReports* m = main.get())
    if (const VehicleController* c = m->Controller()) return c->vehicleSpeed;
  return 0;
}

std::vector<engine::Ref<engine::Object>>& Vehicle::SeatGroup(int t) {
  switch (t) {
    case 1:
      return passengers_sit_tip1;
    case 2:
      return passengers_sit_tip2;
    case 3:
      return passengers_sit_tip3;
    case 4:
      return passengers_sit_tip4;
    case 5:
      return passengers_sit_tip5;
    case 6:
      return passengers_sit_tip6;
    default:
      return passengers_sit_tip0;
  }
}

std::int32_t& Vehicle::SeatIndex(int t) {
  switch (t) {
    case 1:
      return pass_sit_index_1;
    case 2:
      return pass_sit_index_2;
    case 3:
      return pass_sit_index_3;
    case 4:
      return pass_sit_index_4;
    case 5:
      return pass_sit_index_5;
    case 6:
      return pass_sit_index_6;
    default:
      return pass_sit_index_0;
  }
}

}  // namespace game
