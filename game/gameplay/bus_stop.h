#pragma once
// A bus stop, on each bus-stop template: the passenger figures waiting there, the highlight
// shown until they leave for the bus, and whether it is the last stop of the route.
// Before its first frame an ordinary stop keeps three of its seven figures by one of ten
// fixed patterns (a final stop keeps none); when the bus opens its doors the three walk to it.
// In multiplayer drives a used stop is replaced by a fresh one 30 seconds later.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/bus/stop_zone.h"
#include "game/gameplay/main_loader.h"
#include "game/gameplay/pasager.h"

namespace game {

class Vehicle;

class BusStop : public StopZone {
 public:
  bool final_stop = false;                     // nobody waits; stopping here ends the route
  std::vector<engine::Ref<Pasager>> pasageri;  // the template holds exactly 7
  engine::Ref<engine::Object> glow;            // highlight until the figures have left

  // Run-time state; not read from data.
  float last_update_respawn = 0;  // seconds: when the figures left (multiplayer refill timer)
  bool need_to_respawn = false;
  engine::Ref<MainLoader> mainLoader;  // looked up in multiplayer drives only
  bool served = false;                 // the doors have opened here
  std::int32_t route_index = -1;       // place in the route, given by the route; -1 any order

  static constexpr int kWaiting = 7;  // figures in a stop template
  // Selection pattern seed (0..9): 1 keeps the figure at that position of pasageri, 0 removes
  // it; exactly three are 1. A seed outside 0..9 keeps nobody.
  static std::array<int, kWaiting> RandomSequence(int seed);
  // Sends the remaining figures along paths that end on the bus's passenger_steps.
  void PassengersGo(engine::Ref<Vehicle> veh) override;

  bool IsFinalStop() const override { return final_stop; }
  void MarkServed() override { served = true; }
  bool Served() const override { return served; }
  int RouteIndex() const override { return route_index; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("final_stop", &BusStop::final_stop);
    f.Field("pasageri", &BusStop::pasageri);
    f.Field("glow", &BusStop::glow);
  }

 private:
  bool missingLoaderReported_ = false;
};

}  // namespace game
