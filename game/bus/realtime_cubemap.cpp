#include "game/bus/realtime_cubemap.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_catalog.h"

namespace game {

KB_COMPONENT(RealtimeCubemap)

namespace {
constexpr int kAllFaces = 63;
constexpr int kMinSize = 4, kMaxSize = 2048;
}  // namespace

void RealtimeCubemap::Start() {
  UpdateCubemap(kAllFaces);
}

void RealtimeCubemap::LateUpdate() {
  if (oneFacePerFrame)
    UpdateCubemap(1 << static_cast<int>(engine::Time::frameCount() % 6));
  else
    UpdateCubemap(kAllFaces);
}

void RealtimeCubemap::UpdateCubemap(int faceMask) {
  if (!cam_) {
    engine::Object& o = engine().CreateObject("CubemapCamera");
    o.transform().SetPositionAndRotation(transform().position(), engine::Quat{1, 0, 0, 0});
    engine::Camera& c = o.AddComponent<engine::Camera>();
    c.SetEnabled(false);
    c.farClipPlane = kFarClip;
    cam_ = &c;
  }
  if (!rtex_) {
    const int size = std::clamp(cubemapSize, kMinSize, kMaxSize);
    if (size != cubemapSize && !warnedSize_) {
      warnedSize_ = true;
      engine::Log::Warningf("RealtimeCubemap '{}': cube size {} is outside {}..{}; using {}",
                            name(), cubemapSize, kMinSize, kMaxSize, size);
    }
    rtex_ = std::make_shared<engine::RenderTexture>(size, size, 16, /*cube=*/true);
    rtex_->name = "CubemapTexture";
    if (const engine::Renderer* r = object().GetComponent<engine::Renderer>())
      for (const auto& m : r->sharedMaterials())
        if (m && engine::MaterialReads(*m, "_Cube")) m->SetTexture("_Cube", rtex_);
  }
  engine::Camera& c = *cam_;
  c.cullingMask = cullingMask;
  c.transform().SetPosition(transform().position());
  c.RenderToCubemap(rtex_, faceMask);
}

void RealtimeCubemap::OnDisable() {
  // The camera's whole object goes with it, so that enabling again starts clean.
  if (engine::Camera* c = cam_.get()) engine::Destroy(c->object());
  cam_ = nullptr;
  if (rtex_)
    if (const engine::Renderer* r = object().GetComponent<engine::Renderer>())
      for (const auto& m : r->sharedMaterials())
        if (m) m->ForgetTexture("_Cube", rtex_);
  rtex_.reset();
}

}  // namespace game
