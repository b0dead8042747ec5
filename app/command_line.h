#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::optional<long long> frames;  // stop after this many frames
  std::optional<double> seconds;    // stop after this much game time
  std::uint64_t seed = 1;
  std::string profile;   // empty: <data dir>/profile.sqlite
  std::string dataDir;   // empty: the platform's data folder
  std::string settings;  // empty: <data dir>/settings.json
  std::string assets;    // empty: the tree beside the executable
  std::string logLevel = "info";
  std::string scene;  // empty: the first scene of the build list
  bool stats = false;
  std::string screenshot;  // save the last frame rendered here at exit
  // Save the screenshot at these moments of game time instead (numbered paths when several).
  std::vector<double> screenshotAt;
  // A tiled capture of N x N tiles at the end of the run.
  std::optional<int> screenshotTiles;
  bool fixedStep = false;  // with a window too: the fixed frame time of a headless run
  std::string record;      // write the player's input to this file
  std::string replay;      // drive with the input recorded in this file
  bool fullscreen = false;

  // The drive to start (see drive_options.h).
  std::optional<int> map, route, bus;
  bool freeRide = false;
  std::optional<int> weather;  // a Weather value
  bool demo = false;           // the demo driver drives; the run ends with its result
  // A free ride that goes to the menu and back with the next weather every ten minutes of game
  // time, printing figures per segment (see soak_session.h).
  bool soak = false;
  double soakMinutes = 10;      // game minutes of one soak segment
  std::optional<int> steering;  // 0 tilt, 1 buttons, 2 wheel: chosen as on the drive's panel
  std::optional<int> camera;    // the view a drive starts in (0..3, the camera button's order)

  // A multiplayer room (see room_session.h): host one on this port, or join one at HOST[:PORT];
  // the display name, stored in the profile.
  std::optional<int> hostPort;
  std::string join;
  std::optional<std::string> name;
  bool hosting() const { return hostPort.has_value(); }
  bool inRoom() const { return hostPort.has_value() || !join.empty(); }
};

// Parses the command line. Returns an exit code when the program should stop at once
// (--help, or an error, which has been printed).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& out);

}  // namespace app
