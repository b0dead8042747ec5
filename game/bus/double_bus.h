#pragma once
// Marks an articulated bus: the driven front section (controller, engine sound, Vehicle) and
// the rear section hinged to it.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

class DoubleBus : public engine::Component {
 public:
  engine::Ref<engine::Object> Front;
  engine::Ref<engine::Object> Rear;

  template <class F>
  static void Reflect(F& f) {
    f.Field("Front", &DoubleBus::Front);
    f.Field("Rear", &DoubleBus::Rear);
  }
};

}  // namespace game
