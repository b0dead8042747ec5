#pragma once
// The drive the command line asks for: map, route, bus, free ride and weather go into the
// drive parameters (game::Level) and the profile, the way the main menu would set them, and
// the run starts through "LoadGameplay" as every drive does.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace app {

// A weather preset by its name ("day_rainy", "night_fog"; "night_starry" too), by its number
// 0..7, or by the menu's words: "clear", "rain", "snow", "fog", each optionally prefixed
// "night-" (e.g. "night-rain"). nullopt for anything else.
std::optional<int> ParseWeather(std::string_view name);
// The accepted names, for messages and --help.
std::string WeatherChoices();

// True when the options ask for a drive (any of --map, --route, --bus, --free-ride,
// --weather), which then starts even without --scene Gameplay. (--demo alone plays the game
// from its first scene, through the menus.)
bool WantsDrive(const Options& o);

// The templates that the drive asked for loads ("Maps/...", "Routes/..." or "FreeRide/...",
// a hosted room's "Maps/mapN" and "Multiplayer_Maps/mp_mapN", and "Vehicles/bus<N>" when a
// bus was given), from the options alone.
std::vector<std::string> DriveContentPaths(const Options& o);

// What is wrong with the drive asked for, in a player's words, when some of its content is
// not in the asset tree (`exists` answers for a template path); empty when all is there.
// A route the map lacks is named with the routes the map has.
std::string MissingDriveContent(const Options& o,
                                const std::function<bool(const std::string&)>& exists);

// Writes the drive parameters into Level (and the bus, the steering and the display name into
// the profile, which needs the engine's preference store); sets Level::loadGame to 1 when a
// drive will start. A room's drive is a multiplayer one, its host's with Level::host set.
void ApplyDriveOptions(const Options& o);

// The scene the run starts in: "LoadGameplay" for a drive (asked for with --scene Gameplay,
// by drive options or by hosting a room), "MainMenu" for a room's guest (the host's map starts
// its drive), else --scene as given, else empty (the first of the build list).
std::string StartScene(const Options& o);

}  // namespace app
