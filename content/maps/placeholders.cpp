#include "content/maps/placeholders.h"

#include <string>

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "game/profile/level.h"
#include "game/gameplay/main_loader.h"

namespace content {

engine::Object* LoadMapWithPieces(engine::Engine& engine, int map) {
  const bool tutorial = map < 0;
  game::Level::free_ride = 0;
  game::Level::multiplayer = 0;
  game::Level::map = tutorial ? 0 : map;
  game::Level::route = tutorial ? 0 : 1;  // any route but 0 keeps map 0 out of the tutorial
  engine.CreateObject("MainLoader").AddComponent<game::MainLoader>();
  const std::string path = tutorial ? "Maps/tutorial" : "Maps/map" + std::to_string(map);
  const auto t = engine::Resources::Load<engine::ObjectTemplate>(path);
  engine::Object* root = t ? engine::Instantiate(*t, engine) : nullptr;
  if (root) engine.Tick(1.0 / 60.0);  // the loaders' first frame
  return root;
}

}  // namespace content
