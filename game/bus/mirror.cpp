#include "game/bus/mirror.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "game/bus/vehicle.h"

namespace game {

KB_COMPONENT(Mirror)

namespace {

// Size of the rear-view image made when the rear camera has none.
constexpr int kRearViewWidth = 256;
constexpr int kRearViewHeight = 128;

}  // namespace

std::shared_ptr<engine::Texture> Mirror::LiveImage() {
  if (interior.asset) return interior.asset;
  const Vehicle* bus = object().GetComponentInParent<Vehicle>();
  engine::Camera* cam = bus ? bus->RearCam.get() : nullptr;
  if (!cam) {
    if (!warned_) {
      warned_ = true;
      engine::Log::Warningf("Mirror '{}': no interior texture and no bus rear camera above it",
                            name());
    }
    return nullptr;
  }
  if (!cam->targetTexture) {
    cam->targetTexture = std::make_shared<engine::RenderTexture>(kRearViewWidth, kRearViewHeight);
    cam->targetTexture->name = "RearView";
  }
  return cam->targetTexture;
}

void Mirror::SwitchMirrors(bool on) {
  engine::Renderer* const renderer = object().GetComponent<engine::Renderer>();
  if (!renderer) {
    if (!warned_) {
      warned_ = true;
      engine::Log::Warningf("Mirror '{}': no renderer, so the mirror cannot switch", name());
    }
    return;
  }
  std::shared_ptr<engine::Texture> texture = on ? LiveImage() : exterior.asset;
  if (on && !texture) return;  // nothing live to show: keep what is there
  if (const auto m = renderer->material())
    m->mainTexture = std::move(texture);
  else if (!warned_) {
    warned_ = true;
    engine::Log::Warningf("Mirror '{}': its renderer has no material to show the image on", name());
  }
}

}  // namespace game
