#include "game/frontend/load_gameplay.h"

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "game/ads/ads_manager.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(LoadGameplay)

const char* LoadGameplay::NextScene(int loadGame) {
  return loadGame == 1 ? "Gameplay" : "MainMenu";
}

void LoadGameplay::Start() {
  AdsManager* ads = AdsManager::Instance();
  if (ads) ads->HideMREC();
  // The previous scene's objects are gone by now; whatever they alone held is released here,
  // so that the next scene loads into the memory they used. (Nothing else to collect: the
  // game frees what it owns when it goes.)
  const size_t released = engine::Resources::UnloadUnusedAssets();
  engine::Log::Info("LoadGameplay: released " + std::to_string(released) + " unused assets");
  if (ads) ads->HideBanner();
  if (Level::loadGame != 1) Level::showads = 1;
  engine().scenes().LoadSceneAsync(NextScene(Level::loadGame));
}

}  // namespace game
