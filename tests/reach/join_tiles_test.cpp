// The tiles of a capture joined by kerbside-join-tiles' code against one render of the same
// view at the joined size, on Mesa's software OpenGL; and what the joiner refuses.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/tile_join.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "game/reach/hi_res_screenshot.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWidth = 320, kHeight = 180, kScale = 3;

std::shared_ptr<engine::Material> Colour(engine::Color c) {
  auto m = std::make_shared<engine::Material>();
  m->shader = "standard";
  m->color = c;
  return m;
}

void AddMesh(engine::Engine& e, std::shared_ptr<engine::Mesh> mesh, engine::Vec3 at,
             engine::Color c) {
  engine::Object& o = e.CreateObject("Mesh");
  o.transform().SetPosition(at);
  o.AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
  o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(Colour(c));
}

// A small lit street of boxes under a sky, with the sun's shadows and fog.
struct TileScene {
  TileScene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions wo;
    wo.width = kWidth;
    wo.height = kHeight;
    wo.hidden = true;
    wo.vsync = false;
    window = engine::AddWindow(engine, wo, why);
    if (!window) return;
    engine::RenderOptions ro;
    ro.captureFolder = dir.path();
    ro.shadowMapSize = 1024;
    renderer = &engine::AddRenderSystem(engine, window, ro);
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogDensity(0.01f);
    engine::Object& sun = engine.CreateObject("Sun");
    sun.transform().SetEulerAngles({40, -30, 0});
    engine::Light& light = sun.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.shadows = true;
    AddMesh(engine, engine::Primitives::Box({40, 0.2f, 60}), {0, -0.1f, 20}, {0.4f, 0.5f, 0.3f});
    for (int i = 0; i < 6; ++i) {
      const float z = 4.0f + 6.0f * i, side = i % 2 ? 3.5f : -3.5f;
      AddMesh(engine, engine::Primitives::Box({2, 1.5f + i, 2}), {side, 0.75f + i * 0.5f, z},
              {0.2f + 0.12f * i, 0.3f, 0.9f - 0.1f * i});
    }
    engine::Object& eye = engine.CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 3, -6});
    eye.transform().SetEulerAngles({12, 5, 0});
    camera = &eye.AddComponent<engine::Camera>();
    capture = &eye.AddComponent<game::HiResScreenshot>();
  }
  bool ok() const { return renderer && renderer->hasGpu(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60.0);
  }

  kbtest::TempDir dir;
  engine::Engine engine;
  engine::Window* window = nullptr;
  engine::RenderSystem* renderer = nullptr;
  engine::Camera* camera = nullptr;
  game::HiResScreenshot* capture = nullptr;
  std::string why;
};

TEST(JoinTiles, AJoinedCaptureMatchesOneRenderAtThatSizeAwayFromTileEdges) {
  TileScene s;
  if (!s.ok()) GTEST_SKIP() << "no OpenGL context: " << s.why;
  s.Frames(2);
  s.capture->scale = kScale;
  s.capture->takeScreenshot = true;
  s.Frames(kScale * kScale + 2);
  ASSERT_EQ(s.capture->capturesDone(), 1);

  std::string why;
  const auto joined = app::JoinTiles(s.dir.path(), std::nullopt, why);
  ASSERT_TRUE(joined) << why;
  ASSERT_EQ(joined->width(), kWidth * kScale);
  ASSERT_EQ(joined->height(), kHeight * kScale);

  // The same view drawn once at the joined size.
  s.camera->targetTexture =
      std::make_shared<engine::RenderTexture>(kWidth * kScale, kHeight * kScale);
  s.camera->Render();
  const auto single = s.renderer->ReadPixels(*s.camera->targetTexture);
  ASSERT_TRUE(single);

  const auto nearEdge = [](int v, int tile) {
    const int m = v % tile;
    return m < 3 || m >= tile - 3;
  };
  long long compared = 0, off = 0;
  double sum = 0;
  int worst = 0;
  for (int y = 0; y < joined->height(); ++y)
    for (int x = 0; x < joined->width(); ++x) {
      if (nearEdge(x, kWidth) || nearEdge(y, kHeight)) continue;
      const size_t i = (static_cast<size_t>(y) * joined->width() + x) * 4;
      int d = 0;
      for (int c = 0; c < 3; ++c)
        d = std::max(d, std::abs(joined->pixels()[i + c] - single->pixels()[i + c]));
      ++compared;
      sum += d;
      worst = std::max(worst, d);
      if (d > 4) ++off;
    }
  const double mean = sum / static_cast<double>(compared);
  EXPECT_LT(mean, 1.0) << "worst " << worst;
  EXPECT_LT(static_cast<double>(off) / static_cast<double>(compared), 0.005)
      << off << " of " << compared << " pixels differ by more than 4 grey levels; worst " << worst;
  // The joined picture is not one flat colour: the scene is in it.
  EXPECT_NE(joined->pixels()[0],
            joined->pixels()[(static_cast<size_t>(joined->height()) - 1) * joined->width() * 4]);
}

// A tile file of w × h in one grey.
void WriteTile(const std::string& dir, int c, int r, int w, int h, std::uint8_t grey) {
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4, grey);
  const std::string file =
      dir + "/screenshot_" + std::to_string(c) + "_" + std::to_string(r) + ".png";
  stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4);
}

TEST(JoinTiles, RowZeroIsTheBottomAndBrokenSetsAreRefusedSayingWhy) {
  kbtest::TempDir dir;
  std::string why;
  EXPECT_FALSE(app::JoinTiles(dir.path(), std::nullopt, why));
  EXPECT_NE(why.find("no screenshot_C_R.png tiles"), std::string::npos) << why;

  WriteTile(dir.path(), 0, 0, 4, 2, 10);
  WriteTile(dir.path(), 1, 0, 4, 2, 20);
  WriteTile(dir.path(), 0, 1, 4, 2, 30);
  EXPECT_FALSE(app::JoinTiles(dir.path(), std::nullopt, why));
  EXPECT_NE(why.find("screenshot_1_1.png: missing; the grid is 2 x 2"), std::string::npos) << why;

  WriteTile(dir.path(), 1, 1, 4, 2, 40);
  auto joined = app::JoinTiles(dir.path(), std::nullopt, why);
  ASSERT_TRUE(joined) << why;
  ASSERT_EQ(joined->width(), 8);
  ASSERT_EQ(joined->height(), 4);
  const auto at = [&](int x, int y) { return joined->pixels()[(y * 8 + x) * 4]; };
  EXPECT_EQ(at(0, 3), 10);  // (0, 0) at the bottom left
  EXPECT_EQ(at(7, 3), 20);
  EXPECT_EQ(at(0, 0), 30);  // row 1 on top
  EXPECT_EQ(at(7, 0), 40);

  // An older, larger capture's tile widens the grid unless the scale is given.
  WriteTile(dir.path(), 2, 0, 4, 2, 50);
  EXPECT_FALSE(app::JoinTiles(dir.path(), std::nullopt, why));
  EXPECT_TRUE(app::JoinTiles(dir.path(), 2, why)) << why;

  WriteTile(dir.path(), 1, 1, 5, 2, 40);
  EXPECT_FALSE(app::JoinTiles(dir.path(), 2, why));
  EXPECT_NE(why.find("5 x 2 pixels, the first tile has 4 x 2"), std::string::npos) << why;
}

}  // namespace
