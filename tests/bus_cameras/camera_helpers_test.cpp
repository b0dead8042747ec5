// The small camera helpers: the hand-held jitter, labels facing the main camera, and the row
// of arrows lit in turn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/text_mesh.h"
#include "game/bus/camera_extras.h"
#include "game/bus/camera_shake.h"

namespace {

using engine::Vec3;

// Runs the camera shake, the label and the arrow row on a real engine, with a null second argument
// to the render system. Each test builds its own objects, sets the component's fields, then steps
// time through Frames in ticks of 1/60 s and reads back transforms, sizes or materials. The engine
// member is built before the constructor body runs, so the render system can be added there
// although the member is declared last.
class CameraHelpers : public ::testing::Test {
 protected:
  CameraHelpers() { engine::AddRenderSystem(engine, nullptr); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60.0);
  }
  engine::Engine engine;
};

TEST_F(CameraHelpers, ShakeWandersAroundItsStartWithinBothRadii) {
  engine::Object& cam = engine.CreateObject("Menu camera");
  const Vec3 start{3, 4, 5};
  cam.transform().SetPosition(start);
  auto& shake = cam.AddComponent<game::CameraShake>();
  float farthest = 0;
  // 600 frames are ten seconds of wandering. Each axis is bounded on its own by the sum of both
  // radii, with a little room for rounding, and z must not move.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const Vec3 off = cam.transform().position() - start;
    ASSERT_FLOAT_EQ(off.z, 0);
    ASSERT_LE(std::abs(off.x), shake.bigRadius + shake.smallRadius + 1e-4f);
    ASSERT_LE(std::abs(off.y), shake.bigRadius + shake.smallRadius + 1e-4f);
    farthest = std::max(farthest, glm::length(off));
  }
  // Without this a shake that never moved would pass the bounds above.
  EXPECT_GT(farthest, 0.1f) << "it does move";
}

TEST_F(CameraHelpers, LabelFacesTheMainCameraAtAReadableSize) {
  engine::Object& cam = engine.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>();
  cam.transform().SetPosition({0, 2, 0});
  engine::Object& labelObj = engine.CreateObject("Label");
  labelObj.transform().SetPosition({30, 2, 40});
  auto& label = labelObj.AddComponent<engine::TextMesh>();
  labelObj.AddComponent<game::LooktAtMainCam>().text = &label;
  Frames(1);
  // The label is 30 across and 40 along from the camera at the same height, so 50 away: 50 / 150 +
  // 0.05 gives about 0.383.
  EXPECT_NEAR(label.characterSize, 50.0f / 150 + 0.05f, 1e-4f);
  // Readable means the camera looks along the label's +z.
  const Vec3 along = glm::normalize(Vec3(30, 0, 40));
  EXPECT_NEAR(glm::dot(labelObj.transform().forward(), along), 1, 1e-4f);
}

TEST_F(CameraHelpers, ArrowRedRunsAlongTheRowEveryHalfSecond) {
  auto white = std::make_shared<engine::Material>();
  auto red = std::make_shared<engine::Material>();
  engine::Object& row = engine.CreateObject("Arrows");
  auto& arrow = row.AddComponent<game::Arrow>();
  arrow.arrow_white.asset = white;
  arrow.arrow_red.asset = red;
  std::vector<engine::MeshRenderer*> renderers;
  for (int i = 0; i < 3; ++i) {
    auto& r = engine.CreateObject("Arrow", &row.transform()).AddComponent<engine::MeshRenderer>();
    r.SetSharedMaterial(white);
    renderers.push_back(&r);
    // The order of this list is the order of the run, and lit() reports the same indices.
    arrow.arrows.emplace_back(&r);
  }
  auto lit = [&] {
    std::vector<int> out;
    for (int i = 0; i < 3; ++i)
      if (renderers[i]->sharedMaterial() == red) out.push_back(i);
    return out;
  };
  // Steps land just after 0.5, 1.0, 1.5 and 2.0 s; look between them.
  Frames(18);  // 0.3 s
  // No arrow is red before the first step, and that step lights index 1, not 0.
  EXPECT_EQ(lit(), std::vector<int>{});
  Frames(24);  // 0.7 s
  EXPECT_EQ(lit(), std::vector<int>{1});
  Frames(30);  // 1.2 s
  EXPECT_EQ(lit(), std::vector<int>{2});
  Frames(12);  // 1.4 s: still the same step
  EXPECT_EQ(lit(), std::vector<int>{2});
  Frames(18);  // 1.7 s: back to the first
  EXPECT_EQ(lit(), std::vector<int>{0});
  EXPECT_EQ(arrow.index, 0);
}

}  // namespace
