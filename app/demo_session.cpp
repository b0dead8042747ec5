#include "app/demo_session.h"

#include <string_view>

#include "engine/core/engine.h"
#include "game/demo/demo_driver.h"

namespace app {

DemoSession::DemoSession(engine::Engine& engine) {
  // A restart or the next route loads a new gameplay scene; each gets a fresh driver.
  engine.scenes().sceneLoaded.push_back([this, &engine](const std::string& name, int) {
    if (name != "Gameplay") return;
    driver_ = &engine.CreateObject("DemoDriver").AddComponent<game::DemoDriver>();
    started_ = true;
  });
}

bool DemoSession::finished() const {
  const game::DemoDriver* d = driver_.get();
  return d && d->finished();
}

bool DemoSession::gaveUp() const {
  // The driver's result line names how the drive ended; this title is its own, not the game's.
  static constexpr std::string_view kGaveUp = "result: GAVE UP";
  return finished() && ResultLine().rfind(kGaveUp, 0) == 0;
}

std::string DemoSession::ResultLine() const {
  const game::DemoDriver* d = driver_.get();
  return d ? d->ResultLine() : std::string();
}

}  // namespace app
