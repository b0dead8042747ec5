#include "game/reach/capture_key.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/reach/hi_res_screenshot.h"

namespace game {

KB_COMPONENT(CaptureKey)

namespace {

// The camera whose picture the screen shows: the main camera, else the enabled camera drawn
// last into the screen rather than into a texture.
engine::Camera* ScreenCamera() {
  if (engine::Camera* main = engine::Camera::main(); main && !main->targetTexture) return main;
  engine::Camera* last = nullptr;
  for (engine::Camera* c : engine::Camera::allCameras())
    if (c->isActiveAndEnabled() && !c->targetTexture && (!last || c->depth >= last->depth))
      last = c;
  return last;
}

}  // namespace

void CaptureKey::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::F10)) Request(scale);
}

HiResScreenshot* CaptureKey::Request(int scale) {
  engine::Camera* camera = ScreenCamera();
  if (!camera) {
    engine::Log::Warning("screenshot tiles: no camera draws the screen in this scene");
    return nullptr;
  }
  engine::Object& o = camera->object();
  HiResScreenshot* capture = o.GetComponent<HiResScreenshot>();
  if (!capture) capture = &o.AddComponent<HiResScreenshot>();
  if (capture->takingScreenshot) {
    engine::Log::Warning("screenshot tiles: a capture is already running; this request is dropped");
    return capture;
  }
  capture->scale = scale;
  capture->takeScreenshot = true;
  engine::Log::Info("screenshot tiles: " + std::to_string(scale) + " x " + std::to_string(scale) +
                    " of '" + o.name() + "'");
  return capture;
}

CaptureKey& CreateCaptureKey(engine::Engine& engine, int scale) {
  engine::Object& holder = engine.CreateObject("(capture key)");
  engine.DontDestroyOnLoad(holder);
  CaptureKey& key = holder.AddComponent<CaptureKey>();
  key.scale = scale;
  return key;
}

}  // namespace game
