#pragma once
// A career route (and the route part of a map's multiplayer content): its leg times, its
// weather and how its traffic drives. Route is also where the weather presets are published
// as Route::Weather, so that data can name them ("weather": "night_fog").
// Before its first frame the route replaces its bus-stop placeholders ("Bus_Stop",
// "Bus_Stop_Finish", "Bus_Stop_MP") by the loader's bus-stop templates.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/gameplay/main_loader.h"
#include "game/profile/weather.h"

namespace game {

class Route : public engine::Component {
 public:
  using Weather = game::Weather;
  using enum game::Weather;

  bool last_route_on_map = false;     // the end panel then offers no next route
  bool AI_Traffic_Lights_On = false;  // traffic cars drive with headlights on
  Weather weather = day_sunny;
  // Seconds allowed per leg: entry 0 from the start to the first stop, entry k from stop k to
  // stop k + 1. One entry per stop.
  std::vector<std::int32_t> stations_time;

  // Run-time state, found at creation; not read from data.
  engine::Ref<MainLoader> mainLoader;

  void Awake() override;
  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("last_route_on_map", &Route::last_route_on_map);
    f.Field("AI_Traffic_Lights_On", &Route::AI_Traffic_Lights_On);
    f.Field("weather", &Route::weather);
    f.Field("stations_time", &Route::stations_time);
  }
};

}  // namespace game
