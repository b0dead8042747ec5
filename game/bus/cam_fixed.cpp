#include "game/bus/cam_fixed.h"

#include "engine/core/object.h"

namespace game {

KB_COMPONENT(CamFixed)

// After every update, so the point has already moved with the bus this frame.
void CamFixed::LateUpdate() {
  const engine::Object* point = target.get();
  if (!point) return;
  transform().SetPositionAndRotation(point->transform().position(), point->transform().rotation());
}

}  // namespace game
