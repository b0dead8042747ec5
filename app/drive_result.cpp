#include "app/drive_result.h"

#include "engine/core/engine.h"
#include "game/demo/result_line.h"
#include "game/gameplay/main_gameplay.h"

namespace app {

DriveResult::DriveResult(engine::Engine& engine) : engine_(engine) {
  // A restart or the next route is a new drive, timed from its own load.
  engine.scenes().sceneLoaded.push_back([this](const std::string& name, int) {
    if (name == "Gameplay") start_ = engine_.clock().time();
  });
}

std::string DriveResult::Line() const {
  if (engine_.scenes().activeSceneName() != "Gameplay") return {};
  const game::DriveView* m = engine_.FindObjectOfType<game::MainGameplay>();
  return game::ResultLine(m, m ? game::ResultTitle(*m) : "-", 0, engine_.clock().time() - start_);
}

}  // namespace app
