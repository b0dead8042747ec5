// The live cube map: its camera lives and dies with the component, one face a frame when
// asked, and on Mesa's software OpenGL a reflective surface shows what surrounds the probe.
#include <gtest/gtest.h>

#include "engine/render/render_settings.h"
#include "game/bus/realtime_cubemap.h"
#include "render_fixture.h"

using namespace engine;
using game::RealtimeCubemap;
using kbtest::AddCamera;
using kbtest::AddMesh;
using kbtest::GlScene;
using kbtest::MakeMaterial;
using kbtest::Near;
using kbtest::PixelAt;

namespace {

int CubeCameras(Engine& e) {
  int n = 0;
  for (const Camera* c : e.FindObjectsOfType<Camera>())
    if (c->object().name() == "CubemapCamera") ++n;
  return n;
}

RealtimeCubemap& AddProbe(Engine& e, const std::shared_ptr<Material>& material) {
  Object& o = e.CreateObject("Probe");
  o.transform().SetPosition({0, 1, 0});
  o.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  return o.AddComponent<RealtimeCubemap>();
}

TEST(RealtimeCubemap, ItsCameraGoesWithItAndComesBackOnce) {
  Engine e;
  AddRenderSystem(e, nullptr);
  auto shiny = MakeMaterial(Color::White(), "reflective");
  RealtimeCubemap& probe = AddProbe(e, shiny);
  e.Tick(1.0 / 60);
  ASSERT_TRUE(probe.cubeCamera());
  ASSERT_TRUE(probe.cubeTexture());
  EXPECT_TRUE(probe.cubeTexture()->isCube());
  EXPECT_FLOAT_EQ(probe.cubeCamera()->farClipPlane, RealtimeCubemap::kFarClip);
  EXPECT_FALSE(probe.cubeCamera()->enabled());
  EXPECT_EQ(std::get<std::shared_ptr<Texture>>(shiny->properties.at("_Cube")), probe.cubeTexture());

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    probe.SetEnabled(false);
    e.Tick(1.0 / 60);
    EXPECT_EQ(CubeCameras(e), 0) << "the whole camera object is gone";
    EXPECT_FALSE(probe.cubeTexture());
    EXPECT_FALSE(shiny->HasProperty("_Cube"));
    probe.SetEnabled(true);
    e.Tick(1.0 / 60);
    EXPECT_EQ(CubeCameras(e), 1);
    ASSERT_TRUE(probe.cubeCamera());
    EXPECT_TRUE(shiny->HasProperty("_Cube"));
  }
}

TEST(RealtimeCubemap, OneFaceAFrameRefreshesEachFaceEverySixthFrame) {
  Engine e;
  RenderSystem& rs = AddRenderSystem(e, nullptr);
  RealtimeCubemap& probe = AddProbe(e, MakeMaterial(Color::White(), "reflective"));
  probe.oneFacePerFrame = true;
  e.Tick(1.0 / 60);  // before the first frame: all six, then this frame's one
  EXPECT_EQ(rs.stats().cameraPasses, 7);
  for (int i = 0; i < 12; ++i) {
    e.Tick(1.0 / 60);
    EXPECT_EQ(rs.stats().cameraPasses, 1) << "frame " << i;
  }
  probe.oneFacePerFrame = false;
  e.Tick(1.0 / 60);
  EXPECT_EQ(rs.stats().cameraPasses, 6);
}

// A mirror-like sphere at the origin, a red wall to its right (+x) and a blue one to its
// left: from in front, its right side shows red and its left blue.
TEST(RealtimeCubemapGl, AReflectiveSurfaceShowsItsSurroundings) {
  GlScene s;
  if (!s.ok()) GTEST_SKIP() << "no OpenGL context: " << s.why;
  RenderSettings::SetAmbientLight({0, 0, 0});
  Camera& viewer = AddCamera(s.engine, {0, 0, -4});
  viewer.clearFlags = CameraClearFlags::SolidColor;
  viewer.backgroundColor = Color::Black();
  viewer.cullingMask = 1;  // the sphere only
  auto shiny = MakeMaterial(Color::White(), "reflective");
  shiny->SetFloat("_Reflectivity", 1.0f);
  AddMesh(s.engine, Primitives::Sphere(1, 16, 24), {0, 0, 0}, shiny);
  MeshRenderer& right = AddMesh(s.engine, Primitives::Quad({40, 40}), {8, 0, 0},
                                MakeMaterial({1, 0, 0}, "unlit"), false, 1);
  right.transform().SetEulerAngles({0, 90, 0});
  MeshRenderer& left = AddMesh(s.engine, Primitives::Quad({40, 40}), {-8, 0, 0},
                               MakeMaterial({0, 0, 1}, "unlit"), false, 1);
  left.transform().SetEulerAngles({0, -90, 0});
  Object& o = s.engine.CreateObject("Probe");
  o.AddComponent<MeshRenderer>().SetSharedMaterial(shiny);
  o.AddComponent<RealtimeCubemap>().cullingMask = 1 << 1;  // the walls only
  s.Frame();
  s.Frame();
  auto img = s.renderer->ReadScreen();
  const Vec3 r = viewer.WorldToScreenPoint({0.8f, 0, -0.6f});
  const Vec3 l = viewer.WorldToScreenPoint({-0.8f, 0, -0.6f});
  const int y = img->height() / 2;
  const auto onRight = PixelAt(*img, static_cast<int>(r.x), y);
  const auto onLeft = PixelAt(*img, static_cast<int>(l.x), y);
  EXPECT_GT(onRight.r, 150) << onRight;
  EXPECT_LT(onRight.b, 40) << onRight;
  EXPECT_GT(onLeft.b, 150) << onLeft;
  EXPECT_LT(onLeft.r, 40) << onLeft;
}

}  // namespace
