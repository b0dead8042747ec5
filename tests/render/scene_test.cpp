// The scene side of the renderer on the null backend: what each camera sees, per-layer cull
// distances, static batching, the render callbacks, the settings facade and the overlay.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/cull_group.h"
#include "engine/render/render_settings.h"
#include "engine/render/view_math.h"
#include "render_fixture.h"

using namespace engine;
using kbtest::AddBox;
using kbtest::AddCamera;
using kbtest::MakeMaterial;

namespace {

class HeadlessScene : public ::testing::Test {
 protected:
  void SetUp() override { rs = &AddRenderSystem(engine, nullptr); }
  void Frame() { engine.Tick(1.0 / 60.0); }

  Engine engine;
  RenderSystem* rs = nullptr;
  std::shared_ptr<Material> grey = MakeMaterial({0.5f, 0.5f, 0.5f});
};

TEST_F(HeadlessScene, VisibilityIsPerCameraAndAnyCamera) {
  Camera& front = AddCamera(engine, {0, 0, 0});              // looks along +z
  Camera& back = AddCamera(engine, {0, 0, 0}, {0, 180, 0});  // looks along -z
  MeshRenderer& ahead = AddBox(engine, {0, 0, 10}, grey);
  MeshRenderer& behind = AddBox(engine, {0, 0, -10}, grey);
  MeshRenderer& nowhere = AddBox(engine, {0, 500, 0}, grey);
  Frame();

  EXPECT_FALSE(rs->hasGpu());
  EXPECT_TRUE(ahead.IsVisibleTo(front));
  EXPECT_FALSE(ahead.IsVisibleTo(back));
  EXPECT_TRUE(behind.IsVisibleTo(back));
  EXPECT_FALSE(behind.IsVisibleTo(front));
  EXPECT_TRUE(ahead.isVisible());
  EXPECT_TRUE(behind.isVisible());
  EXPECT_FALSE(nowhere.isVisible());

  // A disabled camera sees nothing; the other still counts for "any camera".
  back.SetEnabled(false);
  Frame();
  EXPECT_FALSE(behind.isVisible());
  EXPECT_FALSE(behind.IsVisibleTo(back));
  EXPECT_TRUE(ahead.isVisible());

  // Moving out of view and disabling the renderer both end visibility.
  ahead.transform().SetPosition({0, 0, -10});
  Frame();
  EXPECT_FALSE(ahead.isVisible());
  ahead.transform().SetPosition({0, 0, 10});
  Frame();
  EXPECT_TRUE(ahead.isVisible());
  ahead.SetEnabled(false);
  EXPECT_FALSE(ahead.isVisible());
  ahead.SetEnabled(true);
  ahead.object().SetActive(false);
  Frame();
  EXPECT_FALSE(ahead.isVisible());
}

TEST_F(HeadlessScene, CullingMaskFarPlaneAndPerLayerDistances) {
  Camera& cam = AddCamera(engine, {0, 0, 0});
  cam.farClipPlane = 200;
  MeshRenderer& near10 = AddBox(engine, {-5, 0, 40}, grey, false, 10);
  MeshRenderer& far10 = AddBox(engine, {-5, 0, 100}, grey, false, 10);
  MeshRenderer& far0 = AddBox(engine, {5, 0, 100}, grey, false, 0);
  MeshRenderer& beyondFar = AddBox(engine, {0, 0, 300}, grey);
  std::vector<float> d(32, 0.0f);
  d[10] = 50;
  cam.SetLayerCullDistances(d);
  Frame();
  EXPECT_TRUE(near10.IsVisibleTo(cam));
  EXPECT_FALSE(far10.IsVisibleTo(cam)) << "layer 10 is cut at 50 m";
  EXPECT_TRUE(far0.IsVisibleTo(cam)) << "layer 0 keeps the far plane";
  EXPECT_FALSE(beyondFar.IsVisibleTo(cam));

  // 0 means the far plane again; a short list is padded with zeros.
  cam.SetLayerCullDistances({});
  Frame();
  EXPECT_TRUE(far10.IsVisibleTo(cam));

  cam.cullingMask = ~(1 << 10);
  Frame();
  EXPECT_FALSE(near10.IsVisibleTo(cam));
  EXPECT_TRUE(far0.IsVisibleTo(cam));
}

TEST_F(HeadlessScene, StaticBatchingDrawsOncePerMaterialAndFollowsChanges) {
  AddCamera(engine, {50, 60, -40}, {45, 0, 0});
  std::vector<std::shared_ptr<Material>> mats;
  for (int m = 0; m < 4; ++m)
    mats.push_back(MakeMaterial({0.2f * static_cast<float>(m), 0.5f, 0.5f}));
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 200; ++i)
    boxes.push_back(&AddBox(engine,
                            {static_cast<float>(i % 20) * 5, 0, static_cast<float>(i / 20) * 5},
                            mats[static_cast<size_t>(i % 4)], true));
  Frame();
  EXPECT_EQ(rs->stats().staticBatches, 4);
  EXPECT_EQ(rs->stats().sceneDrawCalls, 4);
  EXPECT_EQ(rs->stats().visibleRenderers, 200) << "static renderers still answer visibility";
  EXPECT_TRUE(boxes[0]->isVisible());

  // Without batching every box is its own draw (the field takes effect at the next frame).
  for (MeshRenderer* b : boxes) b->isStatic = false;
  Frame();
  EXPECT_EQ(rs->stats().staticBatches, 0);
  EXPECT_EQ(rs->stats().sceneDrawCalls, 200);

  // Back to static; a disabled member and a new material each re-batch only what changed.
  for (MeshRenderer* b : boxes) b->SetStatic(true);
  boxes[0]->SetEnabled(false);
  boxes[1]->SetSharedMaterial(MakeMaterial({1, 0, 0}));
  Frame();
  EXPECT_EQ(rs->stats().staticBatches, 5);
  EXPECT_EQ(rs->stats().sceneDrawCalls, 5);
  EXPECT_EQ(rs->stats().visibleRenderers, 199);
}

TEST_F(HeadlessScene, StaticMembersThatMoveOrChangeAreRebatchedAtTheNextFrame) {
  Camera& cam = AddCamera(engine, {0, 2, -10});
  Object& parent = engine.CreateObject("Block");
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 4; ++i) {
    boxes.push_back(&AddBox(engine, {static_cast<float>(i) * 3, 0, 10}, grey, true));
    boxes.back()->transform().SetParent(&parent.transform());
  }
  // One batch reaching past the right edge of the view: members are still seen one by one.
  MeshRenderer& aside = AddBox(engine, {60, 0, 10}, grey, true);
  Frame();
  ASSERT_EQ(rs->stats().staticBatches, 1);
  EXPECT_TRUE(boxes[0]->isVisible());
  EXPECT_FALSE(aside.isVisible()) << "in a seen batch but out of view";

  // A moved parent carries its static children's batch with it.
  parent.transform().SetPosition({0, 0, -100});
  Frame();
  EXPECT_FALSE(boxes[0]->isVisible());
  EXPECT_EQ(rs->stats().sceneDrawCalls, 0);
  parent.transform().SetPosition({0, 0, 0});
  Frame();
  EXPECT_TRUE(boxes[0]->isVisible());

  // A layer the camera leaves out, a shadow flag set on the field: their own batches.
  boxes[1]->object().SetLayer(5);
  boxes[2]->castShadows = false;
  cam.cullingMask = ~(1 << 5);
  Frame();
  EXPECT_EQ(rs->stats().staticBatches, 3);
  EXPECT_FALSE(boxes[1]->isVisible());
  EXPECT_TRUE(boxes[2]->isVisible());

  // A member moved and destroyed in the same frame leaves nothing behind.
  boxes[3]->transform().SetPosition({0, 0, 20});
  engine.DestroyImmediate(boxes[3]->object());
  Frame();
  EXPECT_EQ(rs->stats().visibleRenderers, 2);
}

TEST_F(HeadlessScene, StaticBatchesAreSplitByCellAndCulledByTheirBounds) {
  Camera& cam = AddCamera(engine, {0, 2, -10});
  cam.farClipPlane = 1000;
  // One material, two clusters 600 m apart: two batches, one behind the camera.
  for (int i = 0; i < 10; ++i) {
    AddBox(engine, {static_cast<float>(i), 0, 10}, grey, true);
    AddBox(engine, {static_cast<float>(i), 0, -600}, grey, true);
  }
  Frame();
  EXPECT_EQ(rs->stats().staticBatches, 2);
  EXPECT_EQ(rs->stats().sceneDrawCalls, 1);
}

TEST_F(HeadlessScene, OnWillRenderObjectRunsOncePerCameraThatSeesTheObject) {
  struct Probe : Component {
    std::vector<Camera*> seenWith;
    void OnWillRenderObject() override { seenWith.push_back(Camera::current()); }
  };
  Camera& a = AddCamera(engine, {0, 0, 0});
  Camera& b = AddCamera(engine, {0, 0, 1});
  b.depth = -1;  // renders first
  Camera& away = AddCamera(engine, {0, 0, 0}, {0, 180, 0});
  MeshRenderer& box = AddBox(engine, {0, 0, 10}, grey);
  Probe& probe = box.object().AddComponent<Probe>();
  Frame();
  ASSERT_EQ(probe.seenWith.size(), 2u);
  EXPECT_EQ(probe.seenWith[0], &b);
  EXPECT_EQ(probe.seenWith[1], &a);
  EXPECT_EQ(Camera::current(), nullptr);
  (void)away;
}

// Cull only, as a headless run renders: the same objects are seen and told so, static
// members through their batches too, but nothing is drawn.
// A group of parts (a car: body and wheels) out of view is culled as one; wholly in view it is
// seen part by part as if each had been tested; across a layer's distance each part is tested;
// and a part taken from under the group is tested on its own.
TEST_F(HeadlessScene, ACullGroupCullsItsPartsTogetherAndSeesWhatEachWouldSee) {
  Camera& cam = AddCamera(engine, {0, 0, 0});  // looks along +z, 60 degrees
  std::vector<float> d(32, 0.0f);
  d[11] = 60;
  cam.SetLayerCullDistances(d);
  Object& car = engine.CreateObject("Car");
  car.transform().SetPosition({0, 0, 20});
  auto part = [&](const char* name, const Vec3& at, int layer = 0) -> MeshRenderer& {
    MeshRenderer& r = AddBox(engine, {0, 0, 0}, grey, false, layer);
    r.object().SetName(name);
    r.transform().SetParent(&car.transform());
    r.transform().SetLocalPosition(at);
    return r;
  };
  MeshRenderer& body = part("Body", {0, 0, 0});
  MeshRenderer& wheel = part("Wheel", {1, 0, 1});
  MeshRenderer& sign = part("Sign", {0, 1, 0}, 11);  // a layer cut at 60 m
  MeshRenderer& lamp = part("Lamp", {-1, 0, 1});
  lamp.object().SetActive(false);  // off now, a member all the same
  CullGroup& group = car.AddComponent<CullGroup>();
  EXPECT_EQ(group.memberCount(), 4u);
  const Bounds box = group.worldBounds();
  EXPECT_LE(box.min.x, 1 - 0.5f - group.margin + 1e-4f);
  EXPECT_GE(box.max.z, 21 + 0.5f + group.margin - 1e-4f);

  const auto seen = [&] {
    return std::vector<bool>{body.isVisible(), wheel.isVisible(), sign.isVisible()};
  };
  Frame();
  EXPECT_EQ(seen(), (std::vector<bool>{true, true, true}));
  lamp.object().SetActive(true);
  Frame();
  EXPECT_TRUE(lamp.isVisible());

  car.transform().SetPosition({0, 0, -20});  // behind the camera
  Frame();
  EXPECT_EQ(seen(), (std::vector<bool>{false, false, false}));

  // Across the sign layer's distance each part is tested: the sign is seen while its own box
  // reaches within 60 m, then not.
  car.transform().SetPosition({0, 0, 59.6f});
  Frame();
  EXPECT_EQ(seen(), (std::vector<bool>{true, true, true}));
  car.transform().SetPosition({0, 0, 60.8f});
  Frame();
  EXPECT_EQ(seen(), (std::vector<bool>{true, true, false}));

  // Wholly in view beyond the sign's layer distance: the sign alone is cut.
  car.transform().SetPosition({0, 0, 80});
  Frame();
  EXPECT_EQ(seen(), (std::vector<bool>{true, true, false}));

  // A part moved out from under the group is tested on its own, where it is.
  car.transform().SetPosition({0, 0, -20});
  wheel.transform().SetParent(nullptr);
  wheel.transform().SetPosition({0, 0, 10});
  Frame();
  EXPECT_FALSE(body.isVisible());
  EXPECT_TRUE(wheel.isVisible());

  // Disabled, the group culls nothing.
  car.transform().SetPosition({0, 0, 20});
  group.SetEnabled(false);
  Frame();
  EXPECT_TRUE(body.isVisible());
}

TEST(VisibilityOnly, SeesAndTellsAsADrawingRunDoesButDrawsNothing) {
  struct Probe : Component {
    int told = 0;
    void OnWillRenderObject() override { ++told; }
  };
  Engine engine;
  RenderOptions options;
  options.visibilityOnly = true;
  RenderSystem& rs = AddRenderSystem(engine, nullptr, options);
  const auto grey = MakeMaterial({0.5f, 0.5f, 0.5f});
  AddCamera(engine, {0, 0, 0});
  MeshRenderer& ahead = AddBox(engine, {0, 0, 10}, grey);
  MeshRenderer& behind = AddBox(engine, {0, 0, -10}, grey);
  MeshRenderer& still = AddBox(engine, {3, 0, 20}, grey);
  still.SetStatic(true);
  Probe& probe = ahead.object().AddComponent<Probe>();
  engine.Tick(1.0 / 60.0);
  engine.Tick(1.0 / 60.0);
  EXPECT_TRUE(ahead.isVisible());
  EXPECT_TRUE(still.isVisible());
  EXPECT_FALSE(behind.isVisible());
  EXPECT_EQ(probe.told, 2);
  EXPECT_EQ(rs.stats().cameraPasses, 1);
  EXPECT_EQ(rs.stats().drawCalls, 0);
  EXPECT_EQ(rs.stats().sceneDrawCalls, 0);
}

TEST_F(HeadlessScene, ACameraRenderedFromARenderCallbackLeavesTheOuterViewItsOwnDraws) {
  // A probe seen by the front camera renders the back camera from its callback, as a mirror
  // does; each must draw the static batches it sees itself.
  struct Probe : Component {
    Camera* other = nullptr;
    void OnWillRenderObject() override {
      if (Camera::current() != other) other->Render();
    }
  };
  AddCamera(engine, {0, 0, 0});
  Camera& back = AddCamera(engine, {0, 0, 0}, {0, 180, 0});
  back.SetEnabled(false);  // rendered only by the probe
  AddBox(engine, {0, 0, 20}, grey, true);
  AddBox(engine, {-2, 0, -20}, MakeMaterial({1, 0, 0}), true);
  AddBox(engine, {2, 0, -20}, MakeMaterial({0, 0, 1}), true);
  MeshRenderer& box = AddBox(engine, {0, 0, 10}, grey);
  box.object().AddComponent<Probe>().other = &back;
  Frame();
  EXPECT_EQ(rs->stats().cameraPasses, 2);
  // Front: its one batch and the probe's box; back: its two batches.
  EXPECT_EQ(rs->stats().sceneDrawCalls, 4);
}

TEST_F(HeadlessScene, ProjectionCanBeSetByHandAndReset) {
  Camera& cam = AddCamera(engine, {0, 0, 0});
  cam.SetAspect(2);
  const Mat4 automatic = cam.projectionMatrix();
  // w = 2n / P[0][0], h = 2n / P[1][1] recover the near-plane window.
  const float h = 2 * cam.nearClipPlane * std::tan(glm::radians(30.0f));
  EXPECT_NEAR(2 * cam.nearClipPlane / automatic[1][1], h, 1e-5f);
  EXPECT_NEAR(2 * cam.nearClipPlane / automatic[0][0], 2 * h, 1e-5f);

  // An off-centre frustum covering only the right half of the view.
  const float n = cam.nearClipPlane, w = 2 * h;
  cam.SetProjectionMatrix(PerspectiveOffCenter(0, w / 2, -h / 2, h / 2, n, cam.farClipPlane));
  MeshRenderer& left = AddBox(engine, {-3, 0, 10}, grey);
  MeshRenderer& right = AddBox(engine, {3, 0, 10}, grey);
  Frame();
  EXPECT_TRUE(cam.hasCustomProjection());
  EXPECT_FALSE(left.IsVisibleTo(cam));
  EXPECT_TRUE(right.IsVisibleTo(cam));
  cam.ResetProjectionMatrix();
  Frame();
  EXPECT_TRUE(left.IsVisibleTo(cam));
  EXPECT_EQ(cam.projectionMatrix(), automatic);
}

TEST_F(HeadlessScene, RenderSettingsGoThroughTheRunningRendererAndResetWithTheScene) {
  RenderSettings::SetFog(true);
  RenderSettings::SetFogColor({0.1f, 0.2f, 0.3f});
  RenderSettings::SetFogDensity(0.015f);
  RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.363f});
  auto sky = MakeMaterial(Color::White(), "sky");
  RenderSettings::SetSkybox(sky);
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::fogColor(), Color(0.1f, 0.2f, 0.3f));
  EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.015f);
  EXPECT_EQ(RenderSettings::ambientLight(), Color(0.3f, 0.3f, 0.363f));
  EXPECT_EQ(RenderSettings::skybox(), sky);

  // The sun: the first enabled directional light unless one is named.
  Object& s1 = engine.CreateObject("Sun1");
  Light& l1 = s1.AddComponent<Light>();
  l1.type = LightType::Directional;
  Object& s2 = engine.CreateObject("Sun2");
  Light& l2 = s2.AddComponent<Light>();
  l2.type = LightType::Directional;
  EXPECT_EQ(RenderSettings::sun(), &l1);
  RenderSettings::SetSun(&l2);
  EXPECT_EQ(RenderSettings::sun(), &l2);

  rs->SceneUnloading(engine);
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST(RenderSettingsWithoutRenderer, ReadsDefaultsAndDropsWritesWithAnError) {
  Engine engine;
  LogCapture log;
  RenderSettings::SetFog(true);
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_TRUE(log.Contains("RenderSettings.fog: no render system is running"));
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(HeadlessScene, CapturesNeedAGpuAndSaySo) {
  LogCapture log;
  std::string why;
  EXPECT_FALSE(rs->SaveLastFrame("shot.png", why));
  EXPECT_NE(why.find("headless"), std::string::npos);
  ScreenCapture::CaptureScreenshot("never.png");
  Frame();
  EXPECT_TRUE(log.Contains("cannot capture 'never.png'"));
  EXPECT_EQ(rs->ReadScreen(), nullptr);
}

TEST_F(HeadlessScene, OverlayQuadsBatchByTextureAndClip) {
  AddCamera(engine, {0, 0, 0});
  auto tex = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
  OverlayFrame f;
  auto quad = [](std::shared_ptr<Texture> t, Vec2 clipMax = {0, 0}) {
    OverlayQuad q;
    q.min = {0, 0};
    q.max = {10, 10};
    q.texture = std::move(t);
    q.clipMax = clipMax;
    return q;
  };
  f.quads = {quad(nullptr), quad(nullptr), quad(tex), quad(tex), quad(tex, {5, 5}), quad(nullptr)};
  OverlayQuad invisible = quad(tex);
  invisible.color.a = 0;
  f.quads.push_back(invisible);
  rs->DrawOverlay(f);
  Frame();
  EXPECT_EQ(rs->stats().overlayDrawCalls, 4);
  Frame();
  EXPECT_EQ(rs->stats().overlayDrawCalls, 0) << "an overlay lasts one frame";
}

TEST_F(HeadlessScene, MeshFieldsLoadBuiltinsAndReportUnknownNames) {
  std::shared_ptr<Mesh> m;
  std::string why;
  ASSERT_TRUE(LoadMesh("builtin:sphere", m, why)) << why;
  std::shared_ptr<Mesh> again;
  ASSERT_TRUE(LoadMesh("builtin:sphere", again, why));
  EXPECT_EQ(m, again) << "built-in meshes are shared";
  EXPECT_FALSE(LoadMesh("builtin:teapot", m, why));
  EXPECT_NE(why.find("builtin:teapot"), std::string::npos);
  EXPECT_FALSE(LoadMesh("../outside", m, why));
  EXPECT_FALSE(LoadMesh("Meshes/missing", m, why));
  EXPECT_NE(why.find("Meshes/missing"), std::string::npos);
}

}  // namespace
