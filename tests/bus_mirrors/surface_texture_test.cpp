// The ground's texture set-up: the map's asphalt and grass, the terrain's per-layer inputs,
// and (on Mesa's software OpenGL) those inputs at work in the terrain shader.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/render_settings.h"
#include "engine/render/terrain.h"
#include "game/bus/terrain_normal_map.h"
#include "game/bus/texture_changer.h"
#include "game/profile/level.h"
#include "render_fixture.h"

using namespace engine;
using kbtest::GlScene;
using kbtest::MakeMaterial;
using kbtest::Near;
using kbtest::PixelAt;
using kbtest::Rgb;

namespace {

std::shared_ptr<Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, int w = 1) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < w; ++i) px.insert(px.end(), {r, g, b, 255});
  return std::make_shared<Texture>(w, 1, std::move(px));
}

template <class T>
AssetRef<T> Asset(std::shared_ptr<T> a) {
  AssetRef<T> r;
  r.asset = std::move(a);
  return r;
}

TEST(TextureChanger, MapsOneAndTwoTakeTheSecondTextures) {
  for (const int map : {0, 1, 2, 3, 12}) {
    SCOPED_TRACE(map);
    Engine e;
    game::Level::map = map;
    Object& o = e.CreateObject("Map");
    auto& changer = o.AddComponent<game::TextureChanger>();
    changer.asphalt0 = Asset(Solid(1, 0, 0));
    changer.asphalt1 = Asset(Solid(2, 0, 0));
    changer.grass0 = Asset(Solid(3, 0, 0));
    changer.grass1 = Asset(Solid(4, 0, 0));
    auto road = std::make_shared<Material>(), lane = std::make_shared<Material>();
    changer.asphalt_mats = {Asset(road), Asset(lane)};
    changer.grass_mat = Asset(std::make_shared<Material>());
    e.Tick(1.0 / 60);
    const bool second = map == 1 || map == 2;
    EXPECT_EQ(road->mainTexture, second ? changer.asphalt1.asset : changer.asphalt0.asset);
    EXPECT_EQ(lane->mainTexture, road->mainTexture) << "every road material";
    EXPECT_EQ(changer.grass_mat.asset->mainTexture,
              second ? changer.grass1.asset : changer.grass0.asset);
  }
}

TEST(TextureChanger, AnEmptySlotKeepsTheMaterialsOwnTexture) {
  Engine e;
  LogCapture log;
  game::Level::map = 1;
  auto& changer = e.CreateObject("Map").AddComponent<game::TextureChanger>();
  const auto own = Solid(9, 9, 9);
  auto road = std::make_shared<Material>();
  road->mainTexture = own;
  changer.asphalt_mats = {Asset(road)};
  e.Tick(1.0 / 60);
  EXPECT_EQ(road->mainTexture, own);
  EXPECT_TRUE(log.Contains("no asphalt1 texture for map 1"));
}

TEST(TerrainNormalMap, PublishesEachLayersInputs) {
  Engine e;
  AddRenderSystem(e, nullptr);
  LogCapture log;
  Object& o = e.CreateObject("Ground");
  auto& terrain = o.AddComponent<Terrain>();
  terrain.size = {1000, 600, 500};
  terrain.layers = {{{10, 20}}, {{25, 25}}, {{50, 10}}, {{8, 8}}};
  o.SetActive(false);  // filled in before it wakes, as a template's copy is
  auto& setup = o.AddComponent<game::TerrainNormalMap>();
  const auto bump0 = Solid(128, 128, 255), bump2 = Solid(200, 128, 220);
  setup.bumpMaps = {Asset(bump0), {}, Asset(bump2)};
  setup.specularPowers = {0.1f, 0.2f, 0.3f, 0.4f};
  setup.specularColor = {0.2f, 0.3f, 0.4f, 1};
  o.SetActive(true);

  const float x[4] = {100, 40, 20, 125}, z[4] = {25, 20, 50, 62.5f};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_TileScaleX" + n, -1), x[i]) << i;
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_TileScaleZ" + n, -1), z[i]) << i;
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_SpecPow" + n, -1), 0.1f * static_cast<float>(i + 1));
  }
  EXPECT_EQ(Shader::GetGlobalFloat("_TileScaleX4", -1), -1) << "four layers, four inputs";
  EXPECT_EQ(Shader::GetGlobalTexture("_Bump0"), bump0);
  EXPECT_EQ(Shader::GetGlobalTexture("_Bump1"), nullptr) << "an empty entry stays unset";
  EXPECT_EQ(Shader::GetGlobalTexture("_Bump2"), bump2);
  EXPECT_EQ(Shader::GetGlobalColor("_SpecColTerrain", {}), (Color{0.2f, 0.3f, 0.4f, 1}));
  EXPECT_TRUE(log.Contains("layer 3 tile width 8"));
}

TEST(TerrainNormalMap, WithoutATerrainItSaysSoAndSetsNothing) {
  Engine e;
  AddRenderSystem(e, nullptr);
  LogCapture log;
  e.CreateObject("Ground").AddComponent<game::TerrainNormalMap>();
  EXPECT_TRUE(log.Contains("no Terrain on the object"));
  EXPECT_EQ(Shader::GetGlobalColor("_SpecColTerrain", {1, 0, 1, 1}), (Color{1, 0, 1, 1}));
}

// The ground seen from straight above, its texture coordinates 0..1 across the view: the
// inputs the set-up publishes change what the terrain shader draws, layer by layer.
TEST(TerrainGl, TheLayersInputsReachTheGroundShader) {
  GlScene s(128, 128);
  if (!s.ok()) GTEST_SKIP() << "no OpenGL context: " << s.why;
  Object& cam = s.engine.CreateObject("Camera");
  cam.transform().SetPosition({0, 10, 0});
  cam.transform().SetEulerAngles({90, 0, 0});
  Camera& c = cam.AddComponent<Camera>();
  c.orthographic = true;
  c.orthographicSize = 5;
  RenderSettings::SetAmbientLight({0.5f, 0.5f, 0.5f});
  Object& sun = s.engine.CreateObject("Sun");
  sun.transform().SetEulerAngles({90, 0, 0});  // straight down
  Light& light = sun.AddComponent<Light>();
  light.type = LightType::Directional;
  light.intensity = 0.5f;

  // Layer 0: red on the left half of its texture, green on the right; layer 1: blue.
  auto ground = MakeMaterial(Color::White(), "terrain");
  ground->mainTexture =
      std::make_shared<Texture>(2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255});
  ground->SetTexture("_Splat1", Solid(0, 0, 255));
  auto mesh = Primitives::Plane({10, 10});
  MeshRenderer& r = kbtest::AddMesh(s.engine, mesh, {0, 0, 0}, ground);

  Object& o = s.engine.CreateObject("Terrain");
  o.SetActive(false);
  auto& terrain = o.AddComponent<Terrain>();
  terrain.size = {10, 1, 10};
  terrain.layers = {{{10, 10}}, {{10, 10}}};
  auto& setup = o.AddComponent<game::TerrainNormalMap>();
  setup.specularPowers = {0, 0};
  o.SetActive(true);

  auto at = [&](float u) {
    s.Frame();
    auto img = s.renderer->ReadScreen();
    return PixelAt(*img, static_cast<int>(u * 128), 64);
  };
  // One tile across: a quarter in is red, three quarters in green.
  const Rgb red = at(0.25f), green = at(0.75f);
  EXPECT_GT(red.r, 150) << red;
  EXPECT_GT(green.g, 150) << green;
  // Two tiles across (half the tile width): three eighths in is now green.
  Shader::SetGlobalFloat("_TileScaleX0", 2);
  Shader::SetGlobalFloat("_TileScaleZ0", 2);
  const Rgb tiled = at(0.375f);
  EXPECT_GT(tiled.g, 150) << tiled;

  // A bump map that tips the surface away from the sun darkens it.
  const int lit = at(0.25f).r;
  Shader::SetGlobalTexture("_Bump0", Solid(230, 128, 180));
  const int tipped = at(0.25f).r;
  EXPECT_LT(tipped, lit - 10) << lit << " " << tipped;
  Shader::SetGlobalTexture("_Bump0", nullptr);

  // Layer 0's shine in the terrain's specular colour, where the sun's highlight falls.
  Shader::SetGlobalFloat("_SpecPow0", 0.02f);
  Shader::SetGlobalColor("_SpecColTerrain", {0, 0, 1, 1});
  const Rgb shiny = at(0.25f);
  EXPECT_GT(shiny.b, 30) << shiny;
  Shader::SetGlobalFloat("_SpecPow0", 0);

  // Layer 1 where the vertex colour's red is 0: it shows wholly.
  std::vector<Color> colours(mesh->vertexCount(), Color{0, 1, 1, 1});
  mesh->SetColors(colours);
  const Rgb patch = at(0.25f);
  EXPECT_GT(patch.b, 150) << patch;
  EXPECT_LT(patch.r, 30) << patch;
  EXPECT_TRUE(r.isVisible());
}

}  // namespace
