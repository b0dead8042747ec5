#include "app/start_camera.h"

#include <string>

#include "engine/core/engine.h"
#include "game/bus/camera_control.h"
#include "game/gameplay/main_gameplay.h"

namespace app {

StartCamera::StartCamera(engine::Engine& engine, int view) : engine_(engine), view_(view) {
  // A restart or the next route is a new scene whose switcher starts in its default view.
  engine.scenes().sceneLoaded.push_back([this](const std::string& name, int) {
    if (name == "Gameplay") pending_ = true;
  });
}

void StartCamera::AfterFrame() {
  if (!pending_) return;
  const game::MainGameplay* gameplay = engine_.FindObjectOfType<game::MainGameplay>();
  game::CameraControl* cam = gameplay ? gameplay->main_camera.get() : nullptr;
  // Before its Start the switcher would put itself back in its default view, and before the
  // drive set-up hands it the bus there is nothing to look at.
  if (!cam || !cam->started() || !cam->Target) return;
  switch (view_) {
    case 1:
      cam->InteriorCamera();
      break;
    case 2:
      cam->TopCamera();
      break;
    case 3:
      cam->InteriorCamera2();
      break;
    default:
      cam->ExteriorCamera();
      break;
  }
  pending_ = false;
}

}  // namespace app
