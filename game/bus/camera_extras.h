#pragma once
// Small camera helpers: per-layer cull distances for the main camera, 3D labels that face the
// camera at a readable size, and a row of arrows lit in turn.
#include <cstdint>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class LODcam : public engine::Component {
 public:
  std::vector<float> lodDistances = std::vector<float>(32, 0.0f);  // 0: the far plane

  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("lodDistances", &LODcam::lodDistances);
  }
};

class LooktAtMainCam : public engine::Component {
 public:
  engine::Ref<engine::TextMesh> text;

  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("text", &LooktAtMainCam::text);
  }
};

class Arrow : public engine::Component {
 public:
  std::vector<engine::Ref<engine::MeshRenderer>> arrows;
  engine::AssetRef<engine::Material> arrow_white, arrow_red;
  std::int32_t index = 0;
  float late_update = 0;

  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("arrows", &Arrow::arrows);
    f.Field("arrow_white", &Arrow::arrow_white);
    f.Field("arrow_red", &Arrow::arrow_red);
  }
};

}  // namespace game
