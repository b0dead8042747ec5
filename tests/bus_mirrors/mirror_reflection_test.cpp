// The planar mirror: its reflection cameras and texture, the guard against reflections in
// reflections, what is put back when a reflection fails, the plane of a mirror without a
// mesh, and (on Mesa's software OpenGL) what a mirror and a wet road show.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/render/planar_reflection.h"
#include "engine/render/render_settings.h"
#include "game/bus/mirror_reflection.h"
#include "render_fixture.h"

using namespace engine;
using game::MirrorReflection;
using kbtest::AddCamera;
using kbtest::AddMesh;
using kbtest::GlScene;
using kbtest::MakeMaterial;
using kbtest::Near;
using kbtest::PixelAt;
using kbtest::Rgb;

namespace {

#define REQUIRE_GL(scene) \
  if (!(scene).ok()) GTEST_SKIP() << "no OpenGL context: " << (scene).why

bool InReflection() {
  const Camera* c = Camera::current();
  return c && c->object().name().rfind("Surface Refl Camera", 0) == 0;
}

// Draws nothing and fails whenever a reflection looks at it.
struct FailsInReflections : MeshRenderer {
  const Mesh* GeometryFor(const Eye& eye, Mat4& model, bool& streamed) override {
    if (InReflection()) throw std::runtime_error("cannot draw here");
    return MeshRenderer::GeometryFor(eye, model, streamed);
  }
};

// A renderer with a box but no mesh, as a mirror surface drawn by other means.
struct BoxOnly : Renderer {
  Bounds bounds() const override {
    const Vec3 p = transform().position();
    return Bounds{p - Vec3(1), p + Vec3(1), false};
  }
};

// A mirror quad at pos facing the camera at the origin (its front looks down -z).
MirrorReflection& AddMirror(Engine& e, const Vec3& pos, const Vec3& euler = {0, 0, 0},
                            int layer = MirrorReflection::kNeverReflected) {
  MeshRenderer& r = AddMesh(e, Primitives::Quad({2, 2}), pos,
                            MakeMaterial(Color::White(), "mirror"), false, layer);
  r.transform().SetEulerAngles(euler);
  auto& m = r.object().AddComponent<MirrorReflection>();
  m.m_NormalsFromMesh = true;
  return m;
}

struct NullScene {
  NullScene() { AddRenderSystem(engine, nullptr); }
  void Frame() { engine.Tick(1.0 / 60.0); }
  RenderSystem& rs() { return *RenderSystem::Current(); }
  Engine engine;
};

int ReflectionCameras(Engine& e) {
  int n = 0;
  for (const Camera* c : e.FindObjectsOfType<Camera>())
    if (c->object().name().rfind("Surface Refl Camera", 0) == 0) ++n;
  return n;
}

TEST(MirrorReflection, EachViewingCameraHasItsOwnReflectionCameraAndAllShareOneTexture) {
  NullScene s;
  AddCamera(s.engine, {0, 0, 0});
  Camera& second = AddCamera(s.engine, {0.5f, 0, 0});
  MirrorReflection& mirror = AddMirror(s.engine, {0, 0, 5});
  s.Frame();
  EXPECT_EQ(mirror.reflectionCameras().size(), 2u);
  const auto first = mirror.reflectionTexture();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 512);
  const auto& glass = *mirror.object().GetComponent<MeshRenderer>()->sharedMaterial();
  EXPECT_TRUE(glass.HasProperty("_ProjMatrix"));
  ASSERT_TRUE(glass.HasProperty("_ReflectionTex"));
  EXPECT_EQ(std::get<std::shared_ptr<Texture>>(glass.properties.at("_ReflectionTex")), first);

  mirror.m_TextureSize = 128;
  s.Frame();
  ASSERT_TRUE(mirror.reflectionTexture());
  EXPECT_NE(mirror.reflectionTexture(), first) << "a new texture at the new size";
  EXPECT_EQ(mirror.reflectionTexture()->width(), 128);
  EXPECT_EQ(mirror.reflectionCameras().size(), 2u);

  // A viewing camera that is gone takes its reflection camera with it.
  DestroyImmediate(second.object());
  s.Frame();
  EXPECT_EQ(mirror.reflectionCameras().size(), 1u);
  EXPECT_EQ(ReflectionCameras(s.engine), 1);

  // Disabled, it lets go of its texture and cameras, and the glass shows no old picture.
  mirror.SetEnabled(false);
  s.Frame();
  EXPECT_FALSE(mirror.reflectionTexture());
  EXPECT_TRUE(mirror.reflectionCameras().empty());
  EXPECT_FALSE(glass.HasProperty("_ReflectionTex"));
  EXPECT_EQ(ReflectionCameras(s.engine), 0);
}

TEST(MirrorReflection, AMirrorSeenInAReflectionRendersNoReflectionOfItsOwn) {
  NullScene s;
  Camera& viewer = AddCamera(s.engine, {0, 0, 0});
  MirrorReflection& ahead = AddMirror(s.engine, {0, 0, 5});
  // Behind the viewer, facing it, on a layer reflections show: only the reflection in
  // `ahead` sees it.
  MirrorReflection& behind = AddMirror(s.engine, {0, 0, -5}, {0, 180, 0}, 0);
  s.Frame();
  const Renderer& behindGlass = *behind.object().GetComponent<Renderer>();
  EXPECT_FALSE(behindGlass.IsVisibleTo(viewer));
  EXPECT_TRUE(behindGlass.isVisible()) << "seen, in the reflection";
  EXPECT_EQ(ahead.reflectionCameras().size(), 1u);
  EXPECT_TRUE(behind.reflectionCameras().empty());
  EXPECT_FALSE(s.rs().insideReflection());
}

TEST(MirrorReflection, AFailedReflectionPutsEverythingBack) {
  NullScene s;
  LogCapture capture;
  s.rs().SetPixelLightCount(7);
  Camera& viewer = AddCamera(s.engine, {0, 0, 0});
  MirrorReflection& mirror = AddMirror(s.engine, {0, 0, 5});
  Object& trap = s.engine.CreateObject("Trap");
  trap.transform().SetPosition({0, 0, -4});
  trap.AddComponent<MeshFilter>().SetMesh(Primitives::Box());
  auto& failing = trap.AddComponent<FailsInReflections>();
  failing.SetSharedMaterial(MakeMaterial(Color::White()));
  s.Frame();
  EXPECT_TRUE(capture.Contains("MirrorReflection.OnWillRenderObject"));
  EXPECT_FALSE(s.rs().insideReflection());
  EXPECT_EQ(s.rs().pixelLightCount(), 7);
  EXPECT_EQ(Camera::current(), nullptr);
  EXPECT_TRUE(mirror.object().GetComponent<Renderer>()->IsVisibleTo(viewer)) << "the view went on";

  // The mirror is not stuck: with the trap gone it renders again.
  failing.SetEnabled(false);
  capture.Clear();
  s.Frame();
  EXPECT_FALSE(capture.Contains("[error]"));
  ASSERT_EQ(mirror.reflectionCameras().size(), 1u);
  EXPECT_TRUE(failing.object().GetComponent<Renderer>());
  EXPECT_EQ(s.rs().pixelLightCount(), 7);
}

// What a reflection leaves out: beyond its distance, and, cropped to its mirror, what the
// mirror cannot show.
TEST(MirrorReflection, ADistanceAndACropLeaveOutWhatTheMirrorCannotShow) {
  struct Case {
    float maxDistance;
    bool crop;
    bool nearSeen, farSeen, asideSeen;
  } const cases[] = {
      {0, false, true, true, true},
      {120, false, true, false, true},
      {0, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.maxDistance << " crop " << c.crop);
    NullScene s;
    AddCamera(s.engine, {0, 0, 0});
    MirrorReflection& mirror = AddMirror(s.engine, {0, 0, 5});
    mirror.m_MaxDistance = c.maxDistance;
    mirror.m_CropToSurface = c.crop;
    auto white = MakeMaterial(Color::White());
    const Renderer& nearBox = AddMesh(s.engine, Primitives::Box(), {0, 0, -5}, white);
    const Renderer& farBox = AddMesh(s.engine, Primitives::Box(), {0, 0, -200}, white);
    const Renderer& aside = AddMesh(s.engine, Primitives::Box(), {-6, 0, -4}, white);
    s.Frame();
    ASSERT_EQ(mirror.reflectionCameras().size(), 1u);
    const Camera& refl = *mirror.reflectionCameras().begin()->second.camera;
    EXPECT_EQ(nearBox.IsVisibleTo(refl), c.nearSeen);
    EXPECT_EQ(farBox.IsVisibleTo(refl), c.farSeen);
    EXPECT_EQ(aside.IsVisibleTo(refl), c.asideSeen);
  }
}

// Without a mesh (or with an empty one) the plane is the object's up direction through its
// position, pushed by the base offset alone; with one, the first normal and vertex count.
TEST(MirrorReflection, APlaneFromTheMeshWhenThereIsOneAndFromTheObjectWhenNot) {
  enum class Surface { None, Empty, Quad };
  for (const Surface kind : {Surface::None, Surface::Empty, Surface::Quad}) {
    SCOPED_TRACE(static_cast<int>(kind));
    NullScene s;
    AddCamera(s.engine, {0, 0, 0});
    Object& o = s.engine.CreateObject("Mirror");
    const Vec3 pos{0, 0, 5};
    o.transform().SetPosition(pos);
    o.transform().SetEulerAngles({-90, 0, 0});  // up turned towards the viewer
    if (kind == Surface::Quad) {
      o.AddComponent<MeshFilter>().SetMesh(Primitives::Quad({2, 2}));
      o.AddComponent<MeshRenderer>().SetSharedMaterial(MakeMaterial(Color::White(), "mirror"));
    } else {
      if (kind == Surface::Empty) o.AddComponent<MeshFilter>().SetMesh(std::make_shared<Mesh>());
      o.AddComponent<BoxOnly>().SetSharedMaterial(MakeMaterial(Color::White(), "mirror"));
    }
    auto& m = o.AddComponent<MirrorReflection>();
    m.m_NormalsFromMesh = true;
    m.m_BaseClipOffsetFromMesh = true;
    s.Frame();
    const Vec3 up = o.transform().up();
    Vec3 normal = up;
    float offset = 0.07f;
    if (kind == Surface::Quad) {
      normal = o.transform().TransformDirection({0, 0, -1});
      offset +=
          glm::length(o.transform().TransformPoint(Primitives::Quad({2, 2})->vertices()[0]) - pos);
    }
    EXPECT_NEAR(m.m_finalClipPlaneOffset, offset, 1e-5f);
    EXPECT_NEAR(glm::distance(Vec3(m.reflectionPlane), normal), 0, 1e-5f);
    EXPECT_NEAR(m.reflectionPlane.w, -glm::dot(normal, pos) - offset, 1e-5f);
    EXPECT_EQ(m.reflectionCameras().size(), 1u);
  }
}

// ---- what the pictures show ------------------------------------------------------------

// A red wall behind the viewer shows in a mirror ahead, cropped to the mirror or not; a
// single-sided face drawn after a failed reflection still shows (its winding is right).
TEST(MirrorReflectionGl, AMirrorShowsWhatIsBehindTheViewer) {
  for (const bool crop : {false, true}) {
    SCOPED_TRACE(crop ? "cropped" : "whole view");
    GlScene s;
    REQUIRE_GL(s);
    Camera& viewer = AddCamera(s.engine, {0, 0, 0});
    viewer.clearFlags = CameraClearFlags::SolidColor;
    viewer.backgroundColor = Color::Black();
    MeshRenderer& wall =
        AddMesh(s.engine, Primitives::Quad({30, 30}), {0, 0, -5}, MakeMaterial({1, 0, 0}, "unlit"));
    wall.transform().SetEulerAngles({0, 180, 0});
    MirrorReflection& mirror = AddMirror(s.engine, {0, 0, 5});
    mirror.m_CropToSurface = crop;
    s.Frame();
    auto img = s.renderer->ReadScreen();
    EXPECT_TRUE(Near(PixelAt(*img, 80, 60), {255, 0, 0}, 4)) << PixelAt(*img, 80, 60);
    EXPECT_TRUE(Near(PixelAt(*img, 2, 2), {0, 0, 0}, 2)) << "around the mirror";
    EXPECT_FALSE(wall.IsVisibleTo(viewer));
  }
}

TEST(MirrorReflectionGl, AfterAFailedReflectionTheViewDrawsItsFacesTheRightWayRound) {
  GlScene s;
  REQUIRE_GL(s);
  Camera& viewer = AddCamera(s.engine, {0, 0, 0});
  viewer.clearFlags = CameraClearFlags::SolidColor;
  viewer.backgroundColor = Color::Black();
  AddMirror(s.engine, {-1.5f, 0, 5});
  Object& trap = s.engine.CreateObject("Trap");
  trap.transform().SetPosition({-1.5f, 0, -4});
  trap.AddComponent<MeshFilter>().SetMesh(Primitives::Box());
  trap.AddComponent<FailsInReflections>().SetSharedMaterial(MakeMaterial(Color::White()));
  // Single-sided, facing the viewer: culled away if the windings were left turned over.
  AddMesh(s.engine, Primitives::Quad({1, 1}), {1.5f, 0, 5}, MakeMaterial({0, 1, 0}, "unlit"));
  for (int i = 0; i < 2; ++i) {
    s.Frame();
    auto img = s.renderer->ReadScreen();
    const Vec3 p = viewer.WorldToScreenPoint({1.5f, 0, 5});
    const Rgb c = PixelAt(*img, static_cast<int>(p.x), img->height() - 1 - static_cast<int>(p.y));
    EXPECT_TRUE(Near(c, {0, 255, 0}, 4)) << "frame " << i << ": " << c;
  }
  EXPECT_FALSE(s.renderer->insideReflection());
}

// A wet road: a plane at the road, drawing nothing itself, hands its reflection to every
// surface that shows one. The road reflects a lit box standing over it where the mirrored
// box falls, and is darker for being wet; dry again once the reflection is gone.
TEST(MirrorReflectionGl, AWetRoadShowsTheStreetMirroredInIt) {
  GlScene s;
  REQUIRE_GL(s);
  Camera& viewer = AddCamera(s.engine, {0, 2, 0}, {20, 0, 0});
  viewer.clearFlags = CameraClearFlags::SolidColor;
  viewer.backgroundColor = Color::Black();
  RenderSettings::SetAmbientLight({1, 1, 1});
  auto road = MakeMaterial({0.3f, 0.3f, 0.3f}, "planar_reflective");
  road->SetFloat("_Reflectivity", 1.0f);
  AddMesh(s.engine, Primitives::Plane({200, 200}), {0, 0, 0}, road);
  // The box floats, so that only its reflection, not the box, is seen low in the view.
  AddMesh(s.engine, Primitives::Box({4, 2, 1}), {0, 3, 14}, MakeMaterial({1, 1, 1}, "unlit"));
  auto corners = std::make_shared<Mesh>();
  corners->SetVertices({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}});
  corners->SetTriangles({});
  MeshRenderer& plane =
      AddMesh(s.engine, corners, {0, 0, 0}, MakeMaterial(Color::White(), "planar_reflective"),
              false, MirrorReflection::kNeverReflected);
  auto& wet = plane.object().AddComponent<MirrorReflection>();
  wet.m_HandOverGlobally = true;
  const Vec3 mirrored = viewer.WorldToScreenPoint({0, -3, 14});
  const int x = static_cast<int>(mirrored.x), y = 119 - static_cast<int>(mirrored.y);
  auto frame = [&](bool on) {
    wet.SetEnabled(on);
    s.Frame();
    return s.renderer->ReadScreen();
  };
  const auto dryImage = frame(false);
  const Rgb dry = PixelAt(*dryImage, x, y), dryNear = PixelAt(*dryImage, 10, 115);
  const auto wetImage = frame(true);
  const Rgb shine = PixelAt(*wetImage, x, y), wetNear = PixelAt(*wetImage, 10, 115);
  EXPECT_GT(shine.r, dry.r + 60) << shine << " against " << dry;
  EXPECT_LT(wetNear.r, dryNear.r - 15) << wetNear << " against " << dryNear;
  const Rgb after = PixelAt(*frame(false), x, y);
  EXPECT_TRUE(Near(after, dry, 2)) << after << " against " << dry;
  EXPECT_FALSE(Shader::GetGlobalTexture("_ReflectionTex"));
}

}  // namespace
