#include "headless_game.h"

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_module.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/rendering.h"
#include "engine/services/house_ad_screen.h"
#include "engine/services/services_module.h"
#include "engine/ui/ui_module.h"
#include "game/demo/demo_driver.h"
#include "game/gameplay/main_gameplay.h"
#include "game/profile/level.h"
#include "test_cars.h"

namespace kbtest {

HeadlessGame::HeadlessGame() {
  engine_ = std::make_unique<engine::Engine>();
  engine::Engine& e = *engine_;
  e.AddModule<engine::PlatformModule>(dir_.path());
  e.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
  e.AddModule<engine::PreferenceStore>(dir_ / "profile.sqlite");
  auto& services = e.AddModule<engine::ServicesModule>(
      e, engine::LoadServiceSettings(std::string(KB_ASSET_DIR) + "/Settings/default_settings.json",
                                     false));
  services.InstallLocalServices(dir_.path(), {.headless = true, .seed = 1});
  e.AddModule<engine::InputModule>();
  e.AddModule<engine::PhysicsWorld>();
  e.AddModule<engine::PoolManager>();
  e.AddModule<engine::AudioModule>(engine::AudioOptions{false, ""});
  e.AddModule<engine::UiModule>();
  engine::CreateHouseAdScreen(e);
  // Content without car models of its own drives with stand-in cars, so that every drive
  // meets traffic.
  if (!traffictest::SceneHasTrafficPool(KB_ASSET_DIR)) traffictest::BuildTrafficPool(e, 2, true);
  // As the headless executable runs: culled for what the scene asks, nothing drawn.
  engine::RenderOptions render;
  render.visibilityOnly = true;
  engine::AddRenderSystem(e, nullptr, render);
  for (const char* name : {"Startup", "Logo", "MainMenu", "LoadGameplay", "Gameplay"})
    e.scenes().Add(engine::SceneFromFile(name, std::string("Scenes/") + name));
  e.scenes().sceneLoaded.push_back([this](const std::string& name, int) {
    if (name == "Gameplay")
      driver_ = &engine_->CreateObject("DemoDriver").AddComponent<game::DemoDriver>();
  });
}

HeadlessGame::~HeadlessGame() {
  engine_.reset();
}

void HeadlessGame::StartDrive(int map, int route) {
  game::Level::map = map;
  game::Level::route = route;
  game::Level::free_ride = 0;
  game::Level::multiplayer = 0;
  game::Level::loadGame = 1;
  engine_->scenes().LoadScene("LoadGameplay");
  engine_->Tick(0);
}

bool HeadlessGame::RunUntilFinished(double gameSeconds) {
  const double end = engine_->clock().time() + gameSeconds;
  while (engine_->clock().time() < end) {
    engine_->Tick(1.0 / 60);
    if (driver_ && driver_->finished()) return true;
  }
  return false;
}

bool HeadlessGame::RunUntilBuilt(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    engine_->Tick(1.0 / 60);
    if (const auto* m = engine_->FindObjectOfType<game::MainGameplay>(); m && m->vController)
      return true;
  }
  return false;
}

}  // namespace kbtest
