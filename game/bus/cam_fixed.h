#pragma once
// Glues the camera to a point of the bus (top view, second interior view).
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

class CamFixed : public engine::Component {
 public:
  engine::Ref<engine::Object> target;

  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("target", &CamFixed::target);
  }
};

}  // namespace game
