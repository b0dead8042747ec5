#pragma once
// A demo run: once the gameplay scene is loaded, the game's own driver (game::DemoDriver)
// takes the seat on an object of its own; the run ends when it reports the drive finished.
#include <string>

#include "engine/core/ref.h"

namespace engine {
class Engine;
}
namespace game {
class DemoDriver;
}

namespace app {

class DemoSession {
 public:
  // Watches the engine's scene loads from now on.
  explicit DemoSession(engine::Engine& engine);

  // True once a driver exists and says the drive is finished.
  bool finished() const;
  // True when the driver finished by giving up rather than reaching the end panel.
  bool gaveUp() const;
  // True once a driver was put in a gameplay scene.
  bool started() const { return started_; }
  // The driver's result line; empty when there is no driver (any more).
  std::string ResultLine() const;

 private:
  engine::Ref<game::DemoDriver> driver_;
  bool started_ = false;
};

}  // namespace app
