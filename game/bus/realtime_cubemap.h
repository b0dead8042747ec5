#pragma once
// Renders the surroundings of its object into a cube texture for reflective materials: all
// six faces before the first frame, then after every frame's updates all six again, or one
// face a frame (each face refreshed every sixth frame). The texture goes to the object's
// materials that read it as "_Cube"; materials are shared, so every surface using them
// reflects the same surroundings.
#include <memory>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"

namespace game {

class RealtimeCubemap : public engine::Component {
 public:
  static constexpr float kFarClip = 100;

  int cubemapSize = 128;  // edge of each face, pixels
  bool oneFacePerFrame = false;
  int cullingMask = -1;  // the layers the faces show

  // The hidden camera and the cube texture (null until the first render, and once disabled).
  engine::Camera* cubeCamera() const { return cam_.get(); }
  const std::shared_ptr<engine::RenderTexture>& cubeTexture() const { return rtex_; }

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("cubemapSize", &RealtimeCubemap::cubemapSize);
    f.Field("oneFacePerFrame", &RealtimeCubemap::oneFacePerFrame);
    f.Field("cullingMask", &RealtimeCubemap::cullingMask);
  }

 private:
  // faceMask: bit i renders engine::CubeFace i.
  void UpdateCubemap(int faceMask);

  engine::Ref<engine::Camera> cam_;
  std::shared_ptr<engine::RenderTexture> rtex_;
  bool warnedSize_ = false;
};

}  // namespace game
