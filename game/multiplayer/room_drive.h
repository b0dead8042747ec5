#pragma once
// The drive as the room's bookkeeping and the replicas see it: the player's own bus, the
// spawn point it started at, its drive's XP, and the players panel's rows. The gameplay
// controller implements it; the multiplayer code knows nothing else of the drive.
#include <vector>

namespace game {

class PlayerGUI;
class Vehicle;

class RoomDrive {
 public:
  virtual ~RoomDrive() = default;
  // The body of the player's bus (the driven section of an articulated one); null without a
  // bus of one's own.
  virtual Vehicle* LocalBus() const = 0;
  // The index of the spawn point the player's bus started at; -1 without a bus.
  virtual int LocalSpawn() const = 0;
  // The drive's XP so far.
  virtual int LocalXp() const = 0;
  // The rows of the players panel, 0 to 7 (some may be missing).
  virtual std::vector<PlayerGUI*> PlayerRows() const = 0;
};

}  // namespace game
