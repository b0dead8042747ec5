#include "game/bus/camera_extras.h"

#include <cmath>
#include <memory>

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"

namespace game {

KB_COMPONENT(LODcam)
KB_COMPONENT(LooktAtMainCam)
KB_COMPONENT(Arrow)

void LODcam::Update() {
  if (engine::Camera* cam = engine::Camera::main()) cam->SetLayerCullDistances(lodDistances);
}

namespace {

// Labels shrink with distance on screen; growing them by distance / 150 keeps them readable.
constexpr float kSizePerMetre = 1.0f / 150.0f;
constexpr float kBaseSize = 0.05f;

}  // namespace

void LooktAtMainCam::LateUpdate() {
  engine::TextMesh* label = text.get();
  const engine::Camera* cam = engine::Camera::main();
  if (!label || !cam) return;
  engine::Transform& t = label->transform();
  const engine::Vec3 from = cam->transform().position();
  const engine::Vec3 at = t.position();
  // A label reads right for a camera looking along its +z, so its +z points away from the
  // camera.
  t.LookAt(at + (at - from));
  label->characterSize = glm::length(at - from) * kSizePerMetre + kBaseSize;
}

namespace {

// The material of a slot: the one loaded with the data, else loaded by its path. A path that
// does not load is dropped, so the error is logged once and not at every step.
std::shared_ptr<engine::Material> Resolve(engine::AssetRef<engine::Material>& ref) {
  if (!ref.asset && !ref.path.empty()) {
    ref.asset = engine::Resources::Load<engine::Material>(ref.path);
    if (!ref.asset) ref.path.clear();
  }
  return ref.asset;
}

void Paint(const engine::Ref<engine::MeshRenderer>& arrow,
           const std::shared_ptr<engine::Material>& material) {
  if (engine::MeshRenderer* r = arrow.get(); r && material) r->SetSharedMaterial(material);
}

}  // namespace

void Arrow::LateUpdate() {
  if (arrows.empty()) return;
  const float now = static_cast<float>(engine::Time::time());
  // One step per half second: the red arrow runs along the row.
  if (now - late_update <= 0.5f) return;
  late_update = now;
  const int count = static_cast<int>(arrows.size());
  index = ((index % count) + count) % count;  // data may hold any index
  Paint(arrows[static_cast<size_t>(index)], Resolve(arrow_white));
  index = (index + 1) % count;
  Paint(arrows[static_cast<size_t>(index)], Resolve(arrow_red));
}

}  // namespace game
