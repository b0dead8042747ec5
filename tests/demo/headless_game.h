#pragma once
// The whole game, headless, as the executable sets it up without a window: the asset tree of
// the build, a profile and data folder of its own, local services that close their own
// adverts, the five scenes of the build list; and a demo drive of one route through
// "LoadGameplay" with the game's own driver in the seat. When the asset tree's gameplay scene
// has no "Traffic" pool, stand-in cars (tests/traffic/test_cars.h) fill one.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "tests/support/temp_dir.h"

namespace game {
class DemoDriver;
}

namespace kbtest {

class HeadlessGame {
 public:
  HeadlessGame();
  ~HeadlessGame();

  // Loads "LoadGameplay" towards the drive of `map`, `route`; the driver takes the seat once
  // "Gameplay" is loaded.
  void StartDrive(int map, int route);
  // Runs 60 Hz frames until the driver finishes or `gameSeconds` pass; true when it finished.
  bool RunUntilFinished(double gameSeconds);
  // Just the scene build of the drive: frames until the gameplay scene has its bus.
  bool RunUntilBuilt(int maxFrames = 600);

  game::DemoDriver* driver() const { return driver_.get(); }
  engine::Engine& engine() { return *engine_; }

 private:
  TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Ref<game::DemoDriver> driver_;
};

}  // namespace kbtest
