#pragma once
// What the room hears of the player's own bus: the announcement (bus number, spawn point) and
// the display name once, the pose (position, rotation, velocity) twenty times a second, the
// indicators, headlights, brake lights and horn whenever they change, and the drive's XP
// every second. Poses go sequenced (a lost one is soon overtaken); the rest go reliably and
// are kept by the room for whoever joins later.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine::net {
class Room;
}

namespace game {

// The state of the bus a sender reports.
struct BusState {
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 euler{0, 0, 0};  // degrees, the engine's order (z, then x, then y)
  engine::Vec3 velocity{0, 0, 0};
  bool left = false, right = false;  // indicators; both for the hazard lights
  int headlights = 0;
  bool brakes = false;
  bool horn = false;
  int xp = 0;
};

class BusStateSender {
 public:
  static constexpr double kPoseInterval = 1.0 / 20;
  static constexpr double kXpInterval = 1.0;

  BusStateSender(int bus, int spawn, std::string name);

  // Sends what is due at `now` (seconds, rising): the first call announces the bus.
  void Step(engine::net::Room& room, const BusState& state, double now);
  // The pose once more, reliably: the last the room hears of this bus before it goes.
  void SendFinal(engine::net::Room& room, const BusState& state);

 private:
  void SendPose(engine::net::Room& room, const BusState& state, bool reliable);

  int bus_;
  int spawn_;
  std::string name_;
  bool announced_ = false;
  double lastPose_ = -1e9;
  double lastXp_ = -1e9;
  std::optional<BusState> sent_;  // the lamps and horn last sent
};

}  // namespace game
