#pragma once
// What the route guidance needs to know of the drive, read in one place: which route is
// driven, whether it is a career drive that is still going on and on screen, which stop is
// next, and where the bus is.
#include <string>

#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace game {

struct DriveProgress {
  bool found = false;    // the object carries the drive's controller
  bool career = false;   // a career route: neither a free ride nor a multiplayer drive
  bool running = false;  // not yet won or failed
  bool driving = false;  // the driving HUD is up: not paused, no panel, no doors button
  int next_stop = 0;     // the route-order index of the next stop (stops served so far)
  bool has_bus = false;
  engine::Vec3 bus_position{0, 0, 0};
  engine::Vec3 bus_forward{0, 0, 1};
};

// main: the scene object that runs the drive ("Main").
DriveProgress ReadDriveProgress(const engine::Object& main);

// The name of the route driven ("map7/route0"), as its content is named.
std::string DrivenRouteName();

}  // namespace game
