// The tiled capture on the null renderer: which tiles it asks the engine for, in what order,
// with which projection each frame, and what it leaves behind (time scale, projection), also
// when it is cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/render/view_math.h"
#include "game/gameplay/main_gameplay.h"
#include "game/reach/capture_key.h"
#include "game/reach/hi_res_screenshot.h"

namespace {

using game::HiResScreenshot;

// The projection the camera renders with, frame by frame (read after the routines ran).
class ProjectionProbe : public engine::Component {
 public:
  engine::Camera* camera = nullptr;
  std::vector<engine::Mat4> seen;
  void LateUpdate() override { seen.push_back(camera->projectionMatrix()); }
};

class CaptureTest : public ::testing::Test {
 protected:
  CaptureTest() {
    engine::AddRenderSystem(engine, nullptr);
    engine::Object& o = engine.CreateObject("Camera");
    o.SetTag("MainCamera");
    camera = &o.AddComponent<engine::Camera>();
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 300;
    capture = &o.AddComponent<HiResScreenshot>();
    probe = &o.AddComponent<ProjectionProbe>();
    probe->camera = camera;
    Frame();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60.0);
  }
  // The tiles asked for, in order: the null renderer names each in an error line.
  std::vector<std::string> TilesAskedFor() const {
    std::vector<std::string> tiles;
    for (const std::string& line : log.lines())
      if (const size_t at = line.find("cannot capture '"); at != std::string::npos) {
        const size_t from = at + 16;
        tiles.push_back(line.substr(from, line.find('\'', from) - from));
      }
    return tiles;
  }

  engine::Engine engine;
  engine::LogCapture log;
  engine::Camera* camera = nullptr;
  HiResScreenshot* capture = nullptr;
  ProjectionProbe* probe = nullptr;
};

bool SameMatrix(const engine::Mat4& a, const engine::Mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::abs(a[c][r] - b[c][r]) > 1e-5f) return false;
  return true;
}

TEST_F(CaptureTest, ThreeByThreeTilesBottomLeftFirstEachWithItsOwnWindow) {
  const engine::Mat4 normal = camera->projectionMatrix();
  capture->scale = 3;
  capture->takeScreenshot = true;
  probe->seen.clear();
  Frame(12);
  EXPECT_EQ(
      TilesAskedFor(),
      (std::vector<std::string>{"screenshot_0_0.png", "screenshot_1_0.png", "screenshot_2_0.png",
                                "screenshot_0_1.png", "screenshot_1_1.png", "screenshot_2_1.png",
                                "screenshot_0_2.png", "screenshot_1_2.png", "screenshot_2_2.png"}));
  // The near-plane window of the 60° vertical field of view at 0.5 m, 16:9.
  const float h = 2 * 0.5f * std::tan(glm::radians(30.0f)), w = h * 16.0f / 9.0f;
  EXPECT_NEAR(capture->w, w, 1e-4f);
  EXPECT_NEAR(capture->h, h, 1e-4f);
  // Frame i renders tile i with the frustum of its third of the window.
  ASSERT_GE(probe->seen.size(), 10u);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const float l = -w / 2 + w * (i % 3) / 3, b = -h / 2 + h * (i / 3) / 3;
    EXPECT_TRUE(SameMatrix(probe->seen[i],
                           engine::PerspectiveOffCenter(l, l + w / 3, b, b + h / 3, 0.5f, 300)));
  }
  EXPECT_TRUE(SameMatrix(probe->seen[9], normal));
  EXPECT_FALSE(camera->hasCustomProjection());
  EXPECT_FALSE(capture->takingScreenshot);
  EXPECT_EQ(capture->capturesDone(), 1);
}

TEST(TileWindows, PartitionTheNearPlaneWindowExactly) {
  for (int scale : {1, 2, 5}) {
    SCOPED_TRACE(scale);
    const float w = 1.6f, h = 0.9f;
    for (int y = 0; y < scale; ++y)
      for (int x = 0; x < scale; ++x) {
        const auto t = HiResScreenshot::WindowOfTile(x, y, scale, w, h);
        EXPECT_NEAR(t.right - t.left, w / scale, 1e-6f);
        EXPECT_NEAR(t.top - t.bottom, h / scale, 1e-6f);
        // Each tile starts where its left and lower neighbours end; the outer ones at the edge.
        const float leftEdge =
            x == 0 ? -w / 2 : HiResScreenshot::WindowOfTile(x - 1, y, scale, w, h).right;
        const float lowerEdge =
            y == 0 ? -h / 2 : HiResScreenshot::WindowOfTile(x, y - 1, scale, w, h).top;
        EXPECT_NEAR(t.left, leftEdge, 1e-6f);
        EXPECT_NEAR(t.bottom, lowerEdge, 1e-6f);
        if (x == scale - 1) {
          EXPECT_NEAR(t.right, w / 2, 1e-6f);
        }
        if (y == scale - 1) {
          EXPECT_NEAR(t.top, h / 2, 1e-6f);
        }
      }
  }
  // glFrustum, element by element ([column][row] in memory).
  const engine::Mat4 m = HiResScreenshot::PerspectiveOffCenter(-1, 3, -2, 1, 0.5f, 100);
  EXPECT_FLOAT_EQ(m[0][0], 2 * 0.5f / 4);
  EXPECT_FLOAT_EQ(m[2][0], 2.0f / 4);
  EXPECT_FLOAT_EQ(m[1][1], 2 * 0.5f / 3);
  EXPECT_FLOAT_EQ(m[2][1], -1.0f / 3);
  EXPECT_FLOAT_EQ(m[2][2], -100.5f / 99.5f);
  EXPECT_FLOAT_EQ(m[3][2], -2 * 100 * 0.5f / 99.5f);
  EXPECT_FLOAT_EQ(m[2][3], -1);
  EXPECT_FLOAT_EQ(m[3][3], 0);
}

TEST_F(CaptureTest, ScaleOneIsOneTileWithTheNormalFrustum) {
  const engine::Mat4 normal = camera->projectionMatrix();
  capture->scale = 1;
  capture->takeScreenshot = true;
  probe->seen.clear();
  Frame(4);
  EXPECT_EQ(TilesAskedFor(), std::vector<std::string>{"screenshot_0_0.png"});
  EXPECT_TRUE(SameMatrix(probe->seen[0], normal));
}

TEST_F(CaptureTest, TheClockStandsStillAndComesBackAsItWas) {
  engine.clock().SetTimeScale(0.5f);  // a slowed game, not the usual 1
  capture->scale = 2;
  capture->takeScreenshot = true;
  Frame();
  EXPECT_TRUE(capture->takingScreenshot);
  EXPECT_EQ(engine.clock().timeScale(), 0.0f);
  capture->takeScreenshot = true;  // asked again during the capture: dropped
  Frame(6);
  EXPECT_EQ(engine.clock().timeScale(), 0.5f);
  EXPECT_EQ(TilesAskedFor().size(), 4u);
  EXPECT_EQ(capture->capturesDone(), 1);

  // Taken during a pause, it leaves the pause's stopped clock.
  game::MainGameplay::paused = true;
  engine.clock().SetTimeScale(0);
  capture->takeScreenshot = true;
  Frame(6);
  EXPECT_EQ(engine.clock().timeScale(), 0.0f);
}

TEST_F(CaptureTest, APauseThatBeganDuringTheCaptureIsNotUndone) {
  capture->scale = 2;
  capture->takeScreenshot = true;
  Frame(2);
  game::MainGameplay::paused = true;  // the player paused; the pause stopped the clock too
  Frame(5);
  EXPECT_FALSE(capture->takingScreenshot);
  EXPECT_EQ(engine.clock().timeScale(), 0.0f);
}

TEST_F(CaptureTest, ACaptureCutShortPutsBackTheClockAndTheCamerasOwnProjection) {
  const engine::Mat4 own = engine::PerspectiveOffCenter(-0.2f, 0.3f, -0.1f, 0.2f, 0.5f, 300);
  camera->SetProjectionMatrix(own);  // set by hand before: it comes back, not the automatic one
  capture->scale = 3;

  capture->takeScreenshot = true;
  Frame(3);
  capture->SetEnabled(false);
  EXPECT_FALSE(capture->takingScreenshot);
  EXPECT_EQ(engine.clock().timeScale(), 1.0f);
  EXPECT_TRUE(SameMatrix(camera->projectionMatrix(), own));
  Frame(10);
  EXPECT_EQ(TilesAskedFor().size(), 3u);  // no tile after the cut
  EXPECT_EQ(capture->capturesDone(), 0);

  // The object going with its scene ends it the same way.
  capture->SetEnabled(true);
  capture->takeScreenshot = true;
  Frame(2);
  EXPECT_EQ(engine.clock().timeScale(), 0.0f);
  engine::DestroyImmediate(camera->object());
  EXPECT_EQ(engine.clock().timeScale(), 1.0f);
  Frame(10);
}

TEST_F(CaptureTest, TheKeyAsksTheScreensCameraAndAddsTheCaptureWhereItIsMissing) {
  engine::DestroyImmediate(*capture);
  Frame();
  game::HiResScreenshot* asked = game::CaptureKey::Request(2);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(&asked->object(), &camera->object());
  EXPECT_EQ(asked->scale, 2);
  Frame(6);
  EXPECT_EQ(asked->capturesDone(), 1);

  // With no camera drawing the screen, nothing is asked and the log says why.
  camera->SetEnabled(false);
  EXPECT_EQ(game::CaptureKey::Request(2), nullptr);
  EXPECT_TRUE(log.Contains("no camera draws the screen"));
}

TEST_F(CaptureTest, F10AsksForACaptureInWhateverSceneRuns) {
  auto& input = engine.AddModule<engine::InputModule>();
  game::CreateCaptureKey(engine, 3);
  Frame();
  input.InjectKeyDown(engine::KeyCode::F10);
  Frame();
  input.InjectKeyUp(engine::KeyCode::F10);
  Frame();  // taken up in this frame or the next, as the two components' order falls
  EXPECT_TRUE(capture->takingScreenshot);
  EXPECT_EQ(capture->scale, 3);
  Frame(12);
  EXPECT_EQ(TilesAskedFor().size(), 9u);

  // The key's object outlives a scene change; the next scene's camera gets the capture.
  engine.scenes().Add({"Next", nullptr, [](engine::Engine& e) {
                         engine::Object& o = e.CreateObject("Next Camera");
                         o.SetTag("MainCamera");
                         o.AddComponent<engine::Camera>();
                       }});
  ASSERT_TRUE(engine.scenes().LoadScene("Next"));
  Frame(2);
  log.Clear();
  input.InjectKeyDown(engine::KeyCode::F10);
  Frame();
  input.InjectKeyUp(engine::KeyCode::F10);
  Frame(12);
  EXPECT_EQ(TilesAskedFor().size(), 9u);
  EXPECT_TRUE(log.Contains("of 'Next Camera'"));
}

TEST_F(CaptureTest, ContentErrorsAreSaidAndNothingStops) {
  capture->scale = 0;
  capture->takeScreenshot = true;
  Frame();
  EXPECT_FALSE(capture->takingScreenshot);
  EXPECT_EQ(engine.clock().timeScale(), 1.0f);
  EXPECT_TRUE(log.Contains("scale 0 is not a number of tiles per side"));

  camera->orthographic = true;
  capture->scale = 2;
  capture->takeScreenshot = true;
  Frame();
  EXPECT_FALSE(capture->takingScreenshot);
  EXPECT_TRUE(log.Contains("orthographic camera"));
}

}  // namespace
