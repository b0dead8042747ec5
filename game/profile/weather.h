#pragma once
// The weather presets shared by routes, the free-ride choice and the gameplay scene set-up.
// Kept at namespace level so that Route can publish it as its own member type:
//   class Route { public: using Weather = game::Weather; using enum game::Weather; ... };
// The enumerator names are printed in logs as they are, including "nigh_starry".
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/reflection.h"

namespace game {

enum Weather : int {
  day_sunny = 0,
  day_rainy = 1,
  day_snow = 2,
  day_foggy = 3,
  nigh_starry = 4,
  night_rainy = 5,
  night_snow = 6,
  night_fog = 7,
};

// The preset's name as printed in logs; a value outside the presets prints as its number,
// so a bad value in a menu or template still shows up readably.
std::string WeatherName(int weather);

}  // namespace game

// The presets by name in data, in value order (the names the weather log line prints).
template <>
struct engine::EnumNames<game::Weather> {
  static const std::vector<std::string_view>& names();
};
