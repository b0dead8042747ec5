// The in-between loading scene: it releases the assets nothing holds any more and goes on to
// the drive for loadGame 1 and to the main menu otherwise.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "game/frontend/load_gameplay.h"
#include "game/profile/level.h"
#include "tests/support/temp_dir.h"

namespace {

class LoadGameplayTest : public ::testing::Test {
 protected:
  LoadGameplayTest() {
    std::ofstream(dir / "note.txt") << "left over from the last scene";
    db = &engine.AddModule<engine::AssetDatabase>(dir.path());
    engine.scenes().Add({"MainMenu", nullptr, [](engine::Engine& e) { e.CreateObject("Menu"); }});
    engine.scenes().Add({"LoadGameplay", nullptr, [](engine::Engine& e) {
                           e.CreateObject("LoadGameplay").AddComponent<game::LoadGameplay>();
                         }});
    engine.scenes().Add({"Gameplay", nullptr, [](engine::Engine& e) { e.CreateObject("Main"); }});
  }

  // Loads the loading scene and lets it run until its own load is through.
  std::string Through(int loadGame) {
    game::Level::loadGame = loadGame;
    engine.scenes().LoadScene("LoadGameplay");
    for (int i = 0; i < 20; ++i) engine.Tick(1.0 / 60.0);
    return engine.scenes().activeSceneName();
  }

  kbtest::TempDir dir;
  engine::Engine engine;
  engine::AssetDatabase* db = nullptr;
};

TEST_F(LoadGameplayTest, LoadGameOneGoesToTheDrive) {
  EXPECT_EQ(Through(1), "Gameplay");
  EXPECT_NE(engine.Find("Main"), nullptr);
  EXPECT_EQ(game::Level::showads, 0);
}

TEST_F(LoadGameplayTest, AnyOtherValueGoesToTheMenuAndAllowsAdverts) {
  for (int loadGame : {0, 2, -1}) {
    game::Level::showads = 0;
    EXPECT_EQ(Through(loadGame), "MainMenu") << loadGame;
    EXPECT_EQ(game::Level::showads, 1) << loadGame;
  }
}

TEST_F(LoadGameplayTest, AssetsNothingHoldsAreReleasedOnTheWay) {
  ASSERT_TRUE(engine::Resources::Load<engine::TextAsset>("note"));  // not kept
  ASSERT_EQ(db->cachedCount(), 1u);
  Through(1);
  EXPECT_EQ(db->cachedCount(), 0u);
}

}  // namespace
