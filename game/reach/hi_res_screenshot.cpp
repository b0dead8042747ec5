#include "game/reach/hi_res_screenshot.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/view_math.h"
#include "game/gameplay/main_gameplay.h"

namespace game {

KB_COMPONENT(HiResScreenshot)

void HiResScreenshot::Update() {
  if (!takeScreenshot) return;
  takeScreenshot = false;  // a request made during a capture is dropped
  if (takingScreenshot) return;
  const engine::Camera* camera = object().GetComponent<engine::Camera>();
  if (!camera) {
    engine::Log::Error("HiResScreenshot on '" + name() + "': no camera on this object to capture");
    return;
  }
  if (camera->orthographic) {
    engine::Log::Error("HiResScreenshot on '" + name() +
                       "': an orthographic camera cannot be captured in tiles");
    return;
  }
  if (scale < 1) {
    engine::Log::Error("HiResScreenshot on '" + name() + "': scale " + std::to_string(scale) +
                       " is not a number of tiles per side (1 or more)");
    return;
  }
  routine_ = StartRoutine(TakeLargeScreenshot());
}

void HiResScreenshot::OnDisable() {
  // Disabled or destroyed mid-capture (a scene change): the game must not stay frozen.
  if (!takingScreenshot) return;
  StopRoutine(routine_);
  EndCapture();
}

void HiResScreenshot::LimitsFromCameraProjectionMatrix() {
  const engine::Camera& camera = *object().GetComponent<engine::Camera>();
  const engine::Mat4 p = camera.projectionMatrix();
  const float n = camera.nearClipPlane;
  // glm is column-major: p[c][r]; the two diagonal elements read the same either way.
  w = 2 * n / p[0][0];
  h = 2 * n / p[1][1];
}

engine::Mat4 HiResScreenshot::PerspectiveOffCenter(float left, float right, float bottom, float top,
                                                   float nearPlane, float farPlane) {
  return engine::PerspectiveOffCenter(left, right, bottom, top, nearPlane, farPlane);
}

HiResScreenshot::TileWindow HiResScreenshot::WindowOfTile(int x, int y, int scale, float w,
                                                          float h) {
  const float s = static_cast<float>(scale);
  TileWindow t{};
  t.left = w * static_cast<float>(x) / s - w / 2;
  t.bottom = h * static_cast<float>(y) / s - h / 2;
  t.right = t.left + w / s;
  t.top = t.bottom + h / s;
  return t;
}

std::string HiResScreenshot::TileFileName(int x, int y) {
  return "screenshot_" + std::to_string(x) + "_" + std::to_string(y) + ".png";
}

engine::Routine HiResScreenshot::TakeLargeScreenshot() {
  engine::Camera& camera = *object().GetComponent<engine::Camera>();
  takingScreenshot = true;
  customProjection_.reset();
  if (camera.hasCustomProjection()) customProjection_ = camera.projectionMatrix();
  LimitsFromCameraProjectionMatrix();
  timeScaleReset = engine::Time::timeScale();
  pausedAtStart_ = MainGameplay::paused;
  engine::Time::SetTimeScale(0);
  const int n = scale;  // a change of scale waits for the next capture
  const int k = n * n;
  int x = 0, y = 0;
  for (int i = 0; i < k; ++i) {
    const TileWindow t = WindowOfTile(x, y, n, w, h);
    left = t.left;
    right = t.right;
    bottom = t.bottom;
    top = t.top;
    camera.SetProjectionMatrix(
        PerspectiveOffCenter(left, right, bottom, top, camera.nearClipPlane, camera.farClipPlane));
    // Written at the end of this frame, drawn with this projection.
    engine::ScreenCapture::CaptureScreenshot(TileFileName(x, y));
    if (++x == n) {
      x = 0;
      ++y;
    }
    co_await engine::NextFrame{};
  }
  EndCapture();
  ++capturesDone_;
  co_await engine::NextFrame{};
}

void HiResScreenshot::EndCapture() {
  if (!takingScreenshot) return;
  takingScreenshot = false;
  if (engine::Camera* camera = object().GetComponent<engine::Camera>()) {
    if (customProjection_)
      camera->SetProjectionMatrix(*customProjection_);
    else
      camera->ResetProjectionMatrix();
  }
  customProjection_.reset();
  // A pause that began during the capture keeps the clock stopped; its resume restarts it.
  if (MainGameplay::paused && !pausedAtStart_) return;
  engine::Time::SetTimeScale(timeScaleReset);
}

}  // namespace game
