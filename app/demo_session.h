#pragma once
// A demo run. A drive asked for on the command line: once the gameplay scene is loaded, the
// game's own driver (game::DemoDriver) takes the seat; the run ends when it reports the drive
// finished. Through the menus (--demo alone): the game's menu tour (game::MenuTour) plays
// from the first scene, drives the first playable route and ends back in the menu; in
// attract mode it goes on from route to route.
#include <string>

#include "engine/core/ref.h"

namespace engine {
class Engine;
}
namespace game {
class DemoDriver;
class MenuTour;
}  // namespace game

namespace app {

class DemoSession {
 public:
  enum class Mode { Drive, ThroughMenus, Attract };
  // Watches the engine's scene loads from now on (a drive), or starts the tour.
  DemoSession(engine::Engine& engine, Mode mode);

  // True once the run's demo is over: the drive finished, or the tour is back in the menu.
  bool finished() const;
  // True when the driver finished by giving up rather than reaching the end panel.
  bool gaveUp() const;
  // True once a drive was started.
  bool started() const;
  // The driver's result line; empty when there is none (yet).
  std::string ResultLine() const;
  // "menu: xp=N" once the tour came back to the menu; empty otherwise.
  std::string MenuLine() const;
  // What the tour was waiting for (for the message of a run that ended first).
  std::string WaitingFor() const;

 private:
  engine::Ref<game::DemoDriver> driver_;
  engine::Ref<game::MenuTour> tour_;
  bool started_ = false;
};

}  // namespace app
