#pragma once
// Tints the first material of its object's renderer with the livery colour, every frame.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class CarColor : public engine::Component {
 public:
  engine::Color carColor{1, 1, 1, 1};
  engine::Ref<engine::MeshRenderer> carRenderer;  // its own object's, taken at creation

  void Awake() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("carColor", &CarColor::carColor);
  }
};

}  // namespace game
