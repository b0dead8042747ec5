#include "app/build_list.h"

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"

namespace app {

void RegisterBuildList(engine::Engine& engine) {
  // The scene chain, then the staging scene for photographs, which only --scene reaches.
  // A scene whose file does not load leads to the main menu instead.
  for (const std::string name :
       {"Startup", "Logo", "MainMenu", "LoadGameplay", "Gameplay", "PhotoScene"})
    engine.scenes().Add(
        engine::SceneFromFile(name, "Scenes/" + name, name == "MainMenu" ? "" : "MainMenu"));
}

}  // namespace app
