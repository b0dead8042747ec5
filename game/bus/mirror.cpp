#include "game/bus/mirror.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "game/bus/mirror_reflection.h"
#include "game/bus/vehicle.h"

namespace game {

KB_COMPONENT(Mirror)

namespace {

// Size of the rear-view image made when the rear camera has none.
constexpr int kRearViewWidth = 256;
constexpr int kRearViewHeight = 128;

}  // namespace

void Mirror::Warn(const char* what) {
  if (warned_) return;
  warned_ = true;
  engine::Log::Warningf("Mirror '{}': {}", name(), what);
}

std::shared_ptr<engine::Texture> Mirror::LiveImage() {
  if (interior.asset) return interior.asset;
  const Vehicle* bus = object().GetComponentInParent<Vehicle>();
  engine::Camera* cam = bus ? bus->RearCam.get() : nullptr;
  if (!cam) {
    Warn("no interior texture and no bus rear camera above it");
    return nullptr;
  }
  if (!cam->targetTexture) {
    cam->targetTexture = std::make_shared<engine::RenderTexture>(kRearViewWidth, kRearViewHeight);
    cam->targetTexture->name = "RearView";
  }
  return cam->targetTexture;
}

bool Mirror::SwitchMirrors(bool on, bool planar) {
  engine::Renderer* const renderer = object().GetComponent<engine::Renderer>();
  if (!renderer) {
    Warn("no renderer, so the mirror cannot switch");
    return false;
  }
  if (!glass_) {
    glass_ = renderer->material();
    if (!glass_) {
      Warn("its renderer has no material to show the image on");
      return false;
    }
  }
  MirrorReflection* const planarReflection = reflection.get();
  const bool ownPass = on && planar && planarReflection && reflectionMaterial.asset;
  if (on && planar && planarReflection && !reflectionMaterial.asset)
    Warn("a planar reflection but no material to show it; the rear camera's image is shown");
  if (ownPass) {
    // Each mirror needs a material of its own: the reflection is handed over through it.
    if (!live_) live_ = reflectionMaterial.asset->Clone();
    renderer->SetSharedMaterial(live_);
    planarReflection->SetEnabled(true);
    return true;
  }
  if (planarReflection) planarReflection->SetEnabled(false);
  renderer->SetSharedMaterial(glass_);
  if (!on) {
    glass_->mainTexture = exterior.asset;
    return false;
  }
  std::shared_ptr<engine::Texture> image = LiveImage();
  if (image) glass_->mainTexture = std::move(image);  // else: nothing live; keep what is there
  return false;
}

}  // namespace game
