// The logo scene as the generator writes it: the logo's fades and the main menu 5 s after
// the fade-in began; and the profile seeding it runs, which never sets a route back.
#include "game/frontend/intro.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/render/rendering.h"
#include "engine/ui/ui_module.h"
#include "game/profile/first_start.h"
#include "game/profile/level.h"
#include "tests/support/temp_dir.h"

namespace {

using game::Level;

constexpr double kFrame = 1.0 / 50.0;

class IntroTest : public ::testing::Test {
 protected:
  IntroTest() {
    engine.AddModule<engine::PlatformModule>(dir.path());
    engine.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
    engine.AddModule<engine::PreferenceStore>(dir / "profile.sqlite");
    engine::Screen::SetSize(1280, 720);
    engine.AddModule<engine::UiModule>();
    engine::AddRenderSystem(engine, nullptr);
    engine.scenes().Add(engine::SceneFromFile("Logo", "Scenes/Logo"));
    engine.scenes().Add({"MainMenu", nullptr, [](engine::Engine& e) { e.CreateObject("Menu"); }});
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  // Seconds of frames.
  void Run(double s) { Tick(static_cast<int>(s / kFrame + 0.5)); }

  kbtest::TempDir dir;
  engine::Engine engine;
};

TEST_F(IntroTest, LogoFadesInHoldsFadesOutAndTheMenuLoadsAtFiveSeconds) {
  Run(1.2);  // the application has run for more than a second when the logo scene opens
  engine.scenes().LoadScene("Logo");
  Tick(2);
  game::Intro* intro = engine.FindObjectsOfType<game::Intro>().front();
  const engine::Widget* logo = intro->logo.get();
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(intro->state, 1);
  EXPECT_LT(logo->alpha, 0.1f);
  Run(0.75);
  EXPECT_NEAR(logo->alpha, 0.5f, 0.05f);
  Run(1.25);
  EXPECT_FLOAT_EQ(logo->alpha, 1.0f);
  Run(1.5);  // 3.5 s: halfway out
  EXPECT_EQ(intro->state, 2);
  EXPECT_NEAR(logo->alpha, 0.5f, 0.05f);
  Run(1.0);
  EXPECT_FLOAT_EQ(logo->alpha, 0.0f);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Logo");
  Run(0.6);  // past 5 s
  EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu");
  // The device class was written and the screen kept awake.
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
}

TEST_F(IntroTest, ProfileSeedingUnlocksFirstRoutesAndNeverSetsOneBack) {
  Level::SetRoutesInfo(3, 0, 2);  // done before this profile's first start was recorded
  Level::SetRoutesInfo(5, 1, 1);
  game::SeedProfile();
  EXPECT_EQ(Level::GetFirstTime(), 1);
  EXPECT_FLOAT_EQ(Level::GetSensitivity(), 1.0f);
  EXPECT_EQ(Level::GetAutoStartEngine(), 1);
  for (int m = 0; m < 13; ++m) EXPECT_EQ(Level::GetRoutesInfo(m, 0), m == 3 ? 2 : 1) << m;
  EXPECT_EQ(Level::GetRoutesInfo(5, 1), 1);

  // Later starts keep the player's own settings and every route's state.
  Level::SetSensitivity(0.7f);
  Level::SetRoutesInfo(0, 0, 2);
  game::SeedProfile();
  EXPECT_FLOAT_EQ(Level::GetSensitivity(), 0.7f);
  EXPECT_EQ(Level::GetRoutesInfo(0, 0), 2);
  EXPECT_EQ(Level::GetRoutesInfo(1, 0), 1);
}

}  // namespace
