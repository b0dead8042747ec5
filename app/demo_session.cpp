#include "app/demo_session.h"

#include <string_view>

#include "engine/core/engine.h"
#include "game/demo/demo_driver.h"
#include "game/demo/menu_tour.h"

namespace app {

DemoSession::DemoSession(engine::Engine& engine, Mode mode) {
  if (mode != Mode::Drive) {
    game::MenuTour& tour = engine.CreateObject("MenuTour").AddComponent<game::MenuTour>();
    tour.attract = mode == Mode::Attract;
    tour_ = &tour;
    return;
  }
  // A restart or the next route loads a new gameplay scene; each gets a fresh driver.
  engine.scenes().sceneLoaded.push_back([this, &engine](const std::string& name, int) {
    if (name != "Gameplay") return;
    driver_ = &engine.CreateObject("DemoDriver").AddComponent<game::DemoDriver>();
    started_ = true;
  });
}

bool DemoSession::finished() const {
  if (const game::MenuTour* t = tour_.get()) return t->finished();
  const game::DemoDriver* d = driver_.get();
  return d && d->finished();
}

bool DemoSession::started() const {
  if (const game::MenuTour* t = tour_.get()) return t->drove();
  return started_;
}

bool DemoSession::gaveUp() const {
  // The driver's result line names how the drive ended; this title is its own, not the game's.
  static constexpr std::string_view kGaveUp = "result: GAVE UP";
  return finished() && ResultLine().rfind(kGaveUp, 0) == 0;
}

std::string DemoSession::ResultLine() const {
  if (const game::MenuTour* t = tour_.get()) return t->ResultLine();
  const game::DemoDriver* d = driver_.get();
  return d ? d->ResultLine() : std::string();
}

std::string DemoSession::MenuLine() const {
  const game::MenuTour* t = tour_.get();
  return t ? t->MenuLine() : std::string();
}

std::string DemoSession::WaitingFor() const {
  const game::MenuTour* t = tour_.get();
  return t ? t->waitingFor() : std::string();
}

}  // namespace app
