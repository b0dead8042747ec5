#include "app/drive_options.h"

#include <array>
#include <charconv>

#include "game/profile/level.h"
#include "game/profile/weather.h"

namespace app {
namespace {

constexpr std::array<std::string_view, 4> kMenuWeather = {"clear", "rain", "snow", "fog"};
constexpr int kNight = 4;  // the menu adds 4 for the night

std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<int> ParseWeather(std::string_view name) {
  if (const auto n = ParseInt(name)) {
    if (*n >= game::day_sunny && *n <= game::night_fog) return *n;
    return std::nullopt;
  }
  for (int w = game::day_sunny; w <= game::night_fog; ++w)
    if (name == game::WeatherName(w)) return w;
  if (name == "night_starry") return game::nigh_starry;  // the preset's name, spelt out
  int offset = 0;
  for (std::string_view prefix : {"night-", "night_"})
    if (name.substr(0, prefix.size()) == prefix) {
      name.remove_prefix(prefix.size());
      offset = kNight;
      break;
    }
  for (size_t i = 0; i < kMenuWeather.size(); ++i)
    if (name == kMenuWeather[i]) return static_cast<int>(i) + offset;
  return std::nullopt;
}

std::string WeatherChoices() {
  std::string s =
      "clear, rain, snow, fog, night-clear, night-rain, night-snow, night-fog, 0..7, or";
  for (int w = game::day_sunny; w <= game::night_fog; ++w) {
    s += ' ';
    s += game::WeatherName(w);
  }
  return s;
}

bool WantsDrive(const Options& o) {
  return o.map || o.route || o.bus || o.freeRide || o.weather;
}

std::vector<std::string> DriveContentPaths(const Options& o) {
  const int map = o.map.value_or(0);
  const int route = o.route.value_or(0);
  std::vector<std::string> paths;
  if (o.inRoom()) {
    // A guest learns its map from the host; a host drives its map's multiplayer content.
    if (o.hosting()) {
      paths.push_back("Maps/map" + std::to_string(map));
      paths.push_back("Multiplayer_Maps/mp_map" + std::to_string(map));
    }
    if (o.bus) paths.push_back("Vehicles/bus" + std::to_string(*o.bus));
    return paths;
  }
  // Map 0, route 0 of the career is the tutorial drive, with its own map and route.
  const bool tutorial = !o.freeRide && map == 0 && route == 0;
  const std::string mapName = tutorial ? "tutorial" : "map" + std::to_string(map);
  paths.push_back("Maps/" + mapName);
  if (o.freeRide)
    paths.push_back("FreeRide/" + mapName);
  else
    paths.push_back(tutorial
                        ? "Routes/map0/route0_tutorial"
                        : "Routes/map" + std::to_string(map) + "/route" + std::to_string(route));
  if (o.bus) paths.push_back("Vehicles/bus" + std::to_string(*o.bus));
  return paths;
}

std::string MissingDriveContent(const Options& o,
                                const std::function<bool(const std::string&)>& exists) {
  const std::vector<std::string> paths = DriveContentPaths(o);
  for (const std::string& path : paths) {
    if (exists(path)) continue;
    if (path.rfind("Routes/", 0) == 0) {
      // The map is there, its route is not: say which routes it has.
      const int map = o.map.value_or(0);
      Options probe = o;
      int routes = 0;
      for (;; ++routes) {
        probe.route = routes;
        if (!exists(DriveContentPaths(probe)[1])) break;
      }
      const std::string has = routes == 0   ? "no routes"
                              : routes == 1 ? "only route 0"
                                            : "routes 0 to " + std::to_string(routes - 1);
      return "map " + std::to_string(map) + " has " + has + ", not route " +
             std::to_string(o.route.value_or(0)) + " (no '" + path + "' template)";
    }
    return "no '" + path + "' template: check --map, --route and --bus";
  }
  return "";
}

void ApplyDriveOptions(const Options& o) {
  if (o.map) game::Level::map = *o.map;
  if (o.route) game::Level::route = *o.route;
  if (WantsDrive(o) || o.inRoom()) {
    game::Level::free_ride = o.freeRide ? 1 : 0;
    game::Level::multiplayer = o.inRoom() ? 1 : 0;
    game::Level::host = o.hosting() ? 1 : 0;
  }
  if (o.weather) game::Level::freeride_weather = *o.weather;
  if (o.bus) game::Level::SetVehicle(*o.bus);
  if (o.steering) {
    // What choosing on the panel stores: the mode, and that the question was answered.
    game::Level::SetDrivingMode(*o.steering);
    game::Level::SetSetDrivingPopup(1);
  }
  if (o.name) game::Level::SetMultiplayerUsername(*o.name);
  if (o.scene == "Gameplay" || WantsDrive(o) || o.hosting()) game::Level::loadGame = 1;
}

std::string StartScene(const Options& o) {
  // A guest waits in the menu for the host's map, which starts its drive.
  if (!o.join.empty()) return "MainMenu";
  if (o.scene == "Gameplay" || (o.scene.empty() && (WantsDrive(o) || o.hosting())))
    return "LoadGameplay";
  return o.scene;
}

}  // namespace app
