#pragma once
// Starts one special car (police or escort) of a route: before its first frame it finds the
// scene's drive and its bus, places a copy of the car's template at its own position and
// heading, and starts the car on its waypoint container with Initiate. Without a drive or a
// bus (a scene that is not a drive) it starts nothing and says so.
#include <cstdint>

#include "engine/assets/object_template.h"
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class SpecialCar;

class SpecialCarStart : public engine::Component {
 public:
  engine::AssetRef<engine::ObjectTemplate> car;  // carries a PoliceCar or an EscortCar
  engine::Ref<engine::Object> waypoints;         // the container the car drives
  std::int32_t first_waypoint = 0;               // the waypoint it heads for first
  bool lights_on = false;                        // headlights and tail lights on

  // Run-time: the car started, if any.
  engine::Ref<SpecialCar> started;

  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("car", &SpecialCarStart::car);
    f.Field("waypoints", &SpecialCarStart::waypoints);
    f.Field("first_waypoint", &SpecialCarStart::first_waypoint);
    f.Field("lights_on", &SpecialCarStart::lights_on);
  }
};

}  // namespace game
