#pragma once
// Whether the drive is paused. The gameplay controller sets it (MainGameplay::paused names
// this same flag); it lives here, under every game library, because the traffic, the police
// and the level crossings read it too and sit below the gameplay library. One run's state:
// every new engine starts it false.
namespace game {

struct DrivePause {
  inline static bool on = false;
};

}  // namespace game
