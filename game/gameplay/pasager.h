#pragma once
// One passenger figure: its kind, its walking path and the components that walk and animate
// it, set in the stop and passenger templates.
// A boarding figure walks its path to the bus and sits down on arriving at its last point (4);
// an alighting figure, taken from the pool "exitpass", walks away and goes back to the pool
// at point 3.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/motion/animation.h"
#include "engine/motion/waypoint_mover.h"
#include "game/bus/alighting_figure.h"

namespace game {

class Pasager : public AlightingFigure {
 public:
  std::int32_t tip_pasager = 0;  // the passenger's kind, handed to the bus on sitting down
  bool exit_bus = false;         // true for a figure leaving the bus, false for one boarding
  std::string anim_name;         // the walking clip of `anim`
  // The walking path, at least 5 points; point 0 is where the figure stands.
  std::vector<engine::Ref<engine::Object>> path_points;
  engine::Ref<engine::WaypointMover> path_follow;
  engine::Ref<engine::Animation> anim;

  // Run-time state; not read from data.
  engine::Ref<engine::Object> veh;  // the bus being boarded (the object of its Vehicle)

  static constexpr float kArrival = 0.25f;  // metres from the last point that count as there

  // Boards bus v: walks the path (already laid out to its steps).
  void GoToBus(engine::Ref<engine::Object> v);
  // Leaves the bus along the path that the bus has laid out.
  void ExitBus();
  // Lays path points 0..3 over the bus's exit steps, then leaves the bus.
  void ExitAlong(const std::vector<engine::Vec3>& steps) override;

  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("tip_pasager", &Pasager::tip_pasager);
    f.Field("exit_bus", &Pasager::exit_bus);
    f.Field("anim_name", &Pasager::anim_name);
    f.Field("path_points", &Pasager::path_points);
    f.Field("path_follow", &Pasager::path_follow);
    f.Field("anim", &Pasager::anim);
  }
};

}  // namespace game
