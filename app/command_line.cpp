#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "app/drive_options.h"
#include "app/start_camera.h"
#include "engine/net/room.h"
#include "engine/net/room_address.h"
#include "game/multiplayer/room_maps.h"
#include "game/multiplayer/room_message.h"
#include "game/names/fleet.h"

namespace app {
namespace {

// The exit code of a command line that cannot be run as given.
constexpr int kUsageError = 2;
// Tiles per side of a --screenshot-tiles capture at most (10 x 10 screens).
constexpr long long kMaxTiles = 10;

// "0 to 12", or "1 or more" without an upper end.
std::string Span(long long min, std::optional<long long> max) {
  return max ? std::to_string(min) + " to " + std::to_string(*max)
             : std::to_string(min) + " or more";
}

// A whole number from `min` to `max` (no upper end when unset), refused in the player's words:
// "--map: maps are numbered 0 to 12, not '99'". `accepted` says what the option takes.
CLI::Validator Whole(const std::string& accepted, long long min, std::optional<long long> max) {
  return CLI::Validator(
      [=](const std::string& text) {
        long long v = 0;
        const char* end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data(), end, v);
        const bool ok = error == std::errc() && at == end && v >= min && (!max || v <= *max);
        return ok ? std::string() : accepted + ", not '" + text + "'";
      },
      "N");
}

// Seconds of game time, above 0 (or from 0 when `zero` is allowed).
CLI::Validator Seconds(bool zero) {
  const std::string accepted =
      zero ? "seconds of game time, 0 or more" : "seconds of game time, more than 0";
  return CLI::Validator(
      [=](const std::string& text) {
        std::size_t used = 0;
        double v = 0;
        try {
          v = std::stod(text, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        const bool ok = used == text.size() && used > 0 && (zero ? v >= 0 : v > 0);
        return ok ? std::string() : accepted + ", not '" + text + "'";
      },
      "S");
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, Options& out) {
  CLI::App cli{"Kerbside: a city-bus driving game"};
  cli.add_flag("--headless", out.headless,
               "no window and no sound; fixed frame time; runs as fast as it can");
  cli.add_option("--frames", out.frames,
                 "stop after this many frames (a drive then prints its result line)")
      ->check(Whole("a number of frames, " + Span(1, {}), 1, std::nullopt));
  cli.add_option("--seconds", out.seconds,
                 "stop after this much game time (a drive then prints its result line)")
      ->check(Seconds(false));
  cli.add_option("--seed", out.seed, "seed of the random source (same seed, same run)")
      ->check(Whole("a seed, a whole number " + Span(0, {}), 0, std::nullopt));
  cli.add_option("--profile", out.profile,
                 "player profile file (default: profile.sqlite in the data folder)");
  cli.add_option("--data-dir", out.dataDir, "folder for the profile, logs and device id");
  cli.add_option("--settings", out.settings,
                 "settings file (default: settings.json in the data folder)");
  cli.add_option("--assets", out.assets, "root of the asset tree (default: beside the executable)");
  cli.add_option("--log-level", out.logLevel, "debug, info, warning, error or off")
      ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
  cli.add_option("--scene", out.scene,
                 "start in this scene of the build list (Gameplay starts a drive through "
                 "LoadGameplay)");
  cli.add_option(
         "--map", out.map,
         "start a drive on this map (0.." + std::to_string(game::fleet::kMapCount - 1) + ")")
      ->check(Whole("maps are numbered " + Span(0, game::fleet::kMapCount - 1), 0,
                    game::fleet::kMapCount - 1));
  cli.add_option("--route", out.route,
                 "the route of the map (default 0; map 0 route 0 is the tutorial)")
      ->check(Whole("a route number, " + Span(0, {}), 0, std::nullopt));
  cli.add_option("--bus", out.bus,
                 "drive this bus, 0.." + std::to_string(game::fleet::kBusCount - 1) +
                     " (stored as the profile's chosen bus)")
      ->check(Whole("buses are numbered " + Span(0, game::fleet::kBusCount - 1), 0,
                    game::fleet::kBusCount - 1));
  cli.add_flag("--free-ride", out.freeRide, "a free ride on the map instead of a route");
  const CLI::Validator weatherCheck(
      [](const std::string& s) {
        return ParseWeather(s) ? std::string()
                               : "unknown weather '" + s + "'; use one of: " + WeatherChoices();
      },
      "WEATHER");
  cli.add_option_function<std::string>(
         "--weather", [&out](const std::string& s) { out.weather = ParseWeather(s); },
         "weather of a free ride: clear, rain, snow or fog, night-... for the night, or a "
         "preset name or number")
      ->check(weatherCheck);
  cli.add_flag("--demo", out.demo,
               "the demo driver drives the route; prints its result line and exits when done");
  cli.add_flag("--soak", out.soak,
               "with --free-ride: every ten minutes of game time, to the menu and back into the "
               "free ride with the next weather; figures of each segment on standard error");
  cli.add_option("--soak-minutes", out.soakMinutes,
                 "game minutes of one segment of a --soak run (default 10)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--steering", out.steering,
                 "tilt, buttons or wheel: chosen for the profile as on the drive's first "
                 "\"HOW DO YOU WANT TO STEER?\" panel, which then is not asked")
      ->transform(CLI::CheckedTransformer(
          std::map<std::string, int>{{"tilt", 0}, {"buttons", 1}, {"wheel", 2}}))
      ->type_name("MODE");
  cli.add_option("--camera", out.camera,
                 "start the drive in this view: 0 exterior, 1 interior, 2 top, 3 second "
                 "interior (the camera button's order)")
      ->check(Whole("views are numbered " + Span(0, StartCamera::kViews - 1), 0,
                    StartCamera::kViews - 1));
  cli.add_flag("--stats", out.stats,
               "print frame-time and simulation-rate figures at exit, and where the frames' "
               "time went, stage by stage");
  CLI::Option* screenshot =
      cli.add_option("--screenshot", out.screenshot,
                     "save the last frame rendered before the run ends as a PNG (needs a window)");
  cli.add_option("--screenshot-at", out.screenshotAt,
                 "save the --screenshot when the run's game time reaches S seconds instead of "
                 "at the end; given several times, the paths are numbered in the order given "
                 "(shot.png: shot-1.png, shot-2.png, ...)")
      ->check(Seconds(true))
      ->needs(screenshot)
      ->type_name("S");
  cli.add_option("--screenshot-tiles", out.screenshotTiles,
                 "at the end of the run, capture the view as N x N tiles of the screen's size "
                 "(screenshot_C_R.png in the data folder; kerbside-join-tiles joins them); F10 "
                 "takes the same capture at any time")
      ->check(Whole("tiles per side, " + Span(1, kMaxTiles), 1, kMaxTiles));
  cli.add_flag("--fixed-step", out.fixedStep,
               "with a window too, every frame is 1/60 s of game time and the run goes as fast "
               "as it can, so the same seed gives the same run and the same screenshots");
  cli.add_option("--record", out.record,
                 "write every control the player gives (keys, gamepad, touches) to FILE, one "
                 "event a line with its game time; see docs/input_recording.md")
      ->type_name("FILE");
  cli.add_option("--replay", out.replay,
                 "drive with the controls recorded in FILE, pressed as the keys and fingers "
                 "pressed them; the run ends where the recording ended (with --fixed-step, or "
                 "headless, and the same --seed, it is the recorded run)")
      ->type_name("FILE");
  cli.add_flag("--fullscreen", out.fullscreen, "start in fullscreen (F11 toggles)");
  CLI::Option* host =
      cli.add_option("--host", out.hostPort,
                     "host a multiplayer room on PORT (default " +
                         std::to_string(engine::net::kDefaultRoomPort) +
                         ") and drive its map (--map); with --headless, a room server without a "
                         "bus of its own")
          ->expected(0, 1)
          ->default_str(std::to_string(engine::net::kDefaultRoomPort))
          ->check(Whole("a port, " + Span(1, 65535), 1, 65535))
          ->type_name("[PORT]");
  cli.add_option("--join", out.join,
                 "join the multiplayer room at HOST[:PORT]; the drive starts on the host's map")
      ->check(CLI::Validator(
          [](const std::string& text) {
            std::string error;
            return engine::net::ParseRoomAddress(text, error) ? std::string() : error;
          },
          "HOST[:PORT]"))
      ->excludes(host)
      ->type_name("HOST[:PORT]");
  cli.add_option("--name", out.name,
                 "your display name in multiplayer rooms (stored in the profile)")
      ->check(CLI::Validator(
          [](const std::string& text) {
            const auto cut = game::CutUtf8(text, game::kMaxNameChars);
            if (!cut) return std::string("a name must be UTF-8 text");
            if (cut->empty()) return std::string("a name must not be empty");
            if (*cut != text)
              return "a name of at most " + std::to_string(game::kMaxNameChars) +
                     " characters, not '" + text + "'";
            return std::string();
          },
          "NAME"));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version are asked for and end well; anything else is a usage error.
    const int code = cli.exit(e);
    return code == 0 ? 0 : kUsageError;
  }
  // --host alone takes the default port.
  if (host->count() > 0 && !out.hostPort) out.hostPort = engine::net::kDefaultRoomPort;
  if (out.inRoom() && out.freeRide) {
    std::fprintf(stderr,
                 "--free-ride: a room drives its map's multiplayer route, not a free ride\n");
    return kUsageError;
  }
  if (out.soak && (!out.freeRide || out.inRoom())) {
    std::fprintf(stderr, "--soak: a soak run is a free ride; add --free-ride (and --map N)\n");
    return kUsageError;
  }
  if (out.hosting() && !game::HasRoomContent(out.map.value_or(0))) {
    std::fprintf(stderr, "--map: map %d has no multiplayer content; rooms drive maps %s\n",
                 out.map.value_or(0), game::RoomMapList().c_str());
    return kUsageError;
  }
  return std::nullopt;
}

}  // namespace app
