// The guidance as the generator writes it into the gameplay scene: its panel is wired and
// clear of the driving buttons, and the pause panel's button, pressed with its key, switches
// it and keeps the choice.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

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
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_module.h"
#include "game/bus/input_controller.h"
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

// The modules of a headless run on the generated tree, and the scene in them.
class GuidanceSceneTest : public ::testing::Test {
 protected:
  GuidanceSceneTest() {
    e.AddModule<engine::PlatformModule>(dir.path());
    e.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
    e.AddModule<engine::PreferenceStore>(dir / "profile.sqlite");
    engine::Screen::SetSize(1280, 720);
    e.AddModule<engine::InputModule>();
    e.AddModule<engine::PhysicsWorld>();
    e.AddModule<engine::PoolManager>();
    e.AddModule<engine::AudioModule>(engine::AudioOptions{false, ""});
    e.AddModule<engine::UiModule>();
    engine::AddRenderSystem(e, nullptr);
    loaded = !InstantiateScene(e).empty();
    guidance = e.FindObjectOfType<game::RouteGuidance>(true);
  }

  TempDir dir;
  engine::Engine e;
  bool loaded = false;
  game::RouteGuidance* guidance = nullptr;
};

TEST_F(GuidanceSceneTest, PausePanelKeySwitchesTheGuidanceAndTheProfileKeepsIt) {
  ASSERT_TRUE(loaded);
  auto& input = *e.GetModule<engine::InputModule>();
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

// On the driving screen at the three shapes it must fit, the panel lies on the canvas and
// covers no touch button that is up while it shows (the doors button hides it), nor the
// countdown beside it.
TEST_F(GuidanceSceneTest, PanelCoversNoDrivingButtonNorTheCountdownAtEveryAspect) {
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(guidance && guidance->panel);
  guidance->panel->SetActive(true);
  const auto* panel = guidance->panel->GetComponent<engine::Widget>();
  ASSERT_NE(panel, nullptr);
  auto& ui = *e.GetModule<engine::UiModule>();
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{960, 720}, std::pair{1680, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::Screen::SetSize(w, h);
    ui.Layout(e);
    const engine::Vec2 canvas = ui.canvasSize();
    const engine::UiRect p = panel->canvasRect();
    EXPECT_TRUE(p.xMin() >= 0 && p.yMin() >= 0 && p.xMax() <= canvas.x && p.yMax() <= canvas.y);
    int buttons = 0;
    for (const game::InputController* c : e.FindObjectsOfType<game::InputController>(true)) {
      const auto* b = c->object().GetComponent<engine::UiButton>();
      if (!b || !b->raycastTarget || !c->object().activeInHierarchy()) continue;
      ++buttons;
      const engine::UiRect r = b->canvasRect();
      const bool apart = r.xMax() <= p.xMin() || p.xMax() <= r.xMin() || r.yMax() <= p.yMin() ||
                         p.yMax() <= r.yMin();
      EXPECT_TRUE(apart) << "the guidance covers " << c->object().name();
    }
    EXPECT_GE(buttons, 15);
    const engine::Transform* timer =
        e.Find("HUD")->transform().Find("Panel_Top/timer_single_player");
    ASSERT_NE(timer, nullptr);
    const engine::UiRect t = timer->object().GetComponent<engine::Widget>()->canvasRect();
    EXPECT_TRUE(t.xMax() <= p.xMin() || p.xMax() <= t.xMin() || t.yMax() <= p.yMin() ||
                p.yMax() <= t.yMin())
        << "the guidance covers the countdown";
  }
  engine::Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace kbtest
