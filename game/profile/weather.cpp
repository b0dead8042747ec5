#include "game/profile/weather.h"

#include <array>
#include <string_view>

namespace game {

std::string WeatherName(int weather) {
  static constexpr std::array<std::string_view, 8> kNames = {
      "day_sunny",   "day_rainy",   "day_snow",   "day_foggy",
      "nigh_starry", "night_rainy", "night_snow", "night_fog",
  };
  if (weather < 0 || weather >= static_cast<int>(kNames.size())) return std::to_string(weather);
  return std::string(kNames[static_cast<size_t>(weather)]);
}

}  // namespace game

const std::vector<std::string_view>& engine::EnumNames<game::Weather>::names() {
  // Built from WeatherName so that data names and log names cannot differ.
  static const std::vector<std::string> owned = [] {
    std::vector<std::string> n;
    for (int w = game::day_sunny; w <= game::night_fog; ++w) n.push_back(game::WeatherName(w));
    return n;
  }();
  static const std::vector<std::string_view> views(owned.begin(), owned.end());
  return views;
}
