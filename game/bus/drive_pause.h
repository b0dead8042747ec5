#pragma once
// Whether the drive is paused, for the components below the gameplay layer (the traffic, the
// police, the level crossings) that hold still with it. The gameplay controller owns the
// pause and sets this very flag (MainGameplay::paused names it); every run of the engine
// starts unpaused.
namespace game {

struct DrivePause {
  static bool paused;
};

}  // namespace game
