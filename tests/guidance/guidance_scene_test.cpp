// The guidance as the generator writes it into the gameplay scene: its panel is wired, and
// the pause panel's button, pressed with its key, switches it and keeps the choice.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/rendering.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_module.h"
#include "game/guidance/guidance_toggle.h"
#include "game/guidance/route_guidance.h"
#include "game/profile/level.h"
#include "tests/support/temp_dir.h"

namespace kbtest {
namespace {

using engine::Json;

// The generated scene, with the drive controller asleep: only the scene data is checked.
std::vector<engine::Object*> InstantiateScene(engine::Engine& e) {
  std::ifstream in(std::string(KB_ASSET_DIR) + "/Scenes/Gameplay.json");
  Json data = Json::parse(in);
  for (Json& o : data["objects"]) {
    if (!o.contains("components")) continue;
    for (Json& c : o["components"])
      if (c["type"] == "MainGameplay") {
        c["build_drive"] = false;
        c["enabled"] = false;
      }
  }
  engine::ErrorList errors;
  const auto scene = engine::ObjectTemplate::Parse(data, "Scenes/Gameplay", errors);
  if (!scene) {
    ADD_FAILURE() << (errors.errors().empty() ? "" : errors.errors().front());
    return {};
  }
  return engine::InstantiateScene(*scene, e);
}

TEST(GuidanceSceneTest, PausePanelKeySwitchesTheGuidanceAndTheProfileKeepsIt) {
  TempDir dir;
  engine::Engine e;
  e.AddModule<engine::PlatformModule>(dir.path());
  e.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
  e.AddModule<engine::PreferenceStore>(dir / "profile.sqlite");
  engine::Screen::SetSize(1280, 720);
  auto& input = e.AddModule<engine::InputModule>();
  e.AddModule<engine::PhysicsWorld>();
  e.AddModule<engine::PoolManager>();
  e.AddModule<engine::AudioModule>(engine::AudioOptions{false, ""});
  e.AddModule<engine::UiModule>();
  engine::AddRenderSystem(e, nullptr);
  ASSERT_FALSE(InstantiateScene(e).empty());

  const auto* guidance = e.FindObjectOfType<game::RouteGuidance>(true);
  ASSERT_NE(guidance, nullptr);
  for (const bool wired :
       {bool(guidance->main), bool(guidance->panel), bool(guidance->arrow),
        bool(guidance->distance), bool(guidance->caption), bool(guidance->minimap)})
    EXPECT_TRUE(wired);

  // The pause panel up, as the pause button brings it.
  engine::Transform* pause = e.Find("HUD")->transform().Find("Panel_Pause");
  ASSERT_NE(pause, nullptr);
  pause->object().SetActive(true);
  const auto* toggle = e.FindObjectOfType<game::GuidanceToggle>(true);
  ASSERT_NE(toggle, nullptr);
  ASSERT_TRUE(toggle->guidance && toggle->caption);
  EXPECT_EQ(toggle->guidance.get(), guidance);
  e.Tick(1.0 / 60);
  EXPECT_EQ(toggle->caption->text, game::GuidanceToggle::CaptionFor(true));

  for (const int expected : {0, 1}) {
    input.InjectKeyDown(engine::KeyCode::G);
    e.Tick(1.0 / 60);
    input.InjectKeyUp(engine::KeyCode::G);
    e.Tick(1.0 / 60);
    EXPECT_EQ(game::Level::GetGuidance(), expected);
    EXPECT_EQ(guidance->switchedOn(), expected == 1);
    EXPECT_EQ(toggle->caption->text, game::GuidanceToggle::CaptionFor(expected == 1));
  }
}

}  // namespace
}  // namespace kbtest
