// The staging scene for photographs as the generator writes it: its city, its spawners around
// the traffic point and its camera ready for a tiled capture; and the game run end to end
// with --scene PhotoScene --screenshot-tiles 3, then kerbside-join-tiles on its tiles.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/ui/ui_module.h"
#include "game/gameplay/main_loader.h"
#include "game/profile/level.h"
#include "game/reach/hi_res_screenshot.h"
#include "game/reach/photo_scene.h"
#include "game/traffic/ai_traffic.h"
#include "tests/reach/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using game::Level;

class PhotoSceneTest : public ::testing::Test {
 protected:
  PhotoSceneTest() {
    engine.AddModule<engine::PlatformModule>(dir.path());
    engine.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
    engine.AddModule<engine::PreferenceStore>(dir / "profile.sqlite");
    engine::Screen::SetSize(1280, 720);
    engine.AddModule<engine::InputModule>();
    engine.AddModule<engine::PhysicsWorld>();
    engine.AddModule<engine::PoolManager>();
    engine::AudioOptions silent;
    silent.enabled = false;
    engine.AddModule<engine::AudioModule>(silent);
    engine.AddModule<engine::UiModule>();
    engine::AddRenderSystem(engine, nullptr);
    engine.scenes().Add(engine::SceneFromFile("PhotoScene", "Scenes/PhotoScene"));
  }
  game::PhotoScene& Open() {
    EXPECT_TRUE(engine.scenes().LoadScene("PhotoScene"));
    for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 30);
    auto* photo = engine.FindObjectOfType<game::PhotoScene>();
    if (!photo) throw std::runtime_error("no PhotoScene in the scene");
    return *photo;
  }

  kbtest::TempDir dir;
  engine::Engine engine;
  engine::LogCapture log;
};

TEST_F(PhotoSceneTest, TheCityStandsAndEveryWaypointContainerGetsASpawnerAroundThePoint) {
  game::PhotoScene& photo = Open();
  ASSERT_TRUE(photo.map);
  ASSERT_TRUE(photo.traffic_point);
  // The content loader took the staged map's own pieces, not the tutorial's.
  const auto* loader = engine.FindObjectOfType<game::MainLoader>();
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->done);
  EXPECT_FALSE(loader->prefabs.empty());
  EXPECT_EQ(game::MainLoader::PieceListPath(), "MapsTXT/map1");

  const auto spawners = photo.object().GetComponents<game::AI_Traffic>();
  EXPECT_FALSE(photo.map->waypoints.empty());
  EXPECT_EQ(spawners.size(), photo.map->waypoints.size());

  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->object().GetComponent<game::HiResScreenshot>(), nullptr);
  // Looking at the point from behind and above.
  const engine::Vec3 view =
      camera->WorldToViewportPoint(photo.traffic_point->transform().position());
  EXPECT_GT(view.z, 0);
  EXPECT_NEAR(view.x, 0.5f, 0.1f);
  EXPECT_NEAR(view.y, 0.5f, 0.1f);
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
}

TEST_F(PhotoSceneTest, AFreeRideStartsNoTraffic) {
  Level::free_ride = 1;
  game::PhotoScene& photo = Open();
  EXPECT_TRUE(photo.object().GetComponents<game::AI_Traffic>().empty());
}

// Width and height of a PNG, 0 x 0 when it cannot be read.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  int w = 0, h = 0, n = 0;
  if (!stbi_info(file.string().c_str(), &w, &h, &n)) return {0, 0};
  return {w, h};
}

TEST(PhotoSceneRun, NineTilesAtTheEndOfTheRunJoinIntoA3840By2160Picture) {
  kbtest::TempDir dir;
  const std::string data = dir / "data";
  const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null"};
  ASSERT_EQ(kbtest::RunProgram(std::string(KB_BIN_DIR) + "/kerbside",
                               {"--scene", "PhotoScene", "--screenshot-tiles", "3", "--frames", "3",
                                "--fixed-step", "--data-dir", data, "--log-level", "warning"},
                               env),
            0);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const auto file = std::filesystem::path(data) / game::HiResScreenshot::TileFileName(c, r);
      EXPECT_EQ(PngSize(file), (std::pair{1280, 720})) << file;
    }
  const std::string joined = dir / "joined.png";
  ASSERT_EQ(kbtest::RunProgram(std::string(KB_BIN_DIR) + "/kerbside-join-tiles", {data, joined}),
            0);
  EXPECT_EQ(PngSize(joined), (std::pair{3840, 2160}));

  // A number of tiles the option does not take stops the program at once.
  EXPECT_EQ(kbtest::RunProgram(std::string(KB_BIN_DIR) + "/kerbside",
                               {"--headless", "--screenshot-tiles", "0", "--data-dir", data}),
            2);
}

}  // namespace
