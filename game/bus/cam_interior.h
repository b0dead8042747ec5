#pragma once
// The driver's view from the seat, with drag to look around; the view snaps straight ahead
// when the finger lifts.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

class CamInterior : public engine::Component {
 public:
  engine::Ref<engine::Object> target;   // the eye point
  engine::Ref<engine::Object> vehicle;  // the bus object, set by the drive set-up
  float x = 0, y = 0;
  float yMinLimit = -8, yMaxLimit = 20;

  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("target", &CamInterior::target);
    f.Field("yMinLimit", &CamInterior::yMinLimit);
    f.Field("yMaxLimit", &CamInterior::yMaxLimit);
  }
};

}  // namespace game
