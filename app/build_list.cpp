#include "app/build_list.h"

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"

namespace app {

void RegisterBuildList(engine::Engine& engine) {
  // The scene chain, then the staging scene for photographs, which only --scene reaches.
  for (const char* name : {"Startup", "Logo", "MainMenu", "LoadGameplay", "Gameplay", "PhotoScene"})
    engine.scenes().Add(engine::SceneFromFile(name, std::string("Scenes/") + name));
}

}  // namespace app
