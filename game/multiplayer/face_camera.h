#pragma once
// Keeps a label turned towards the main camera (about the vertical only), so that a remote
// player's name over their bus reads from wherever the player looks at it.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"

namespace game {

class FaceCamera : public engine::Component {
 public:
  void LateUpdate() override;

  template <class F>
  static void Reflect(F&) {}
};

}  // namespace game
