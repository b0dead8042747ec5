#include "game/props/turntable.h"

#include "engine/core/engine.h"

namespace game {

KB_COMPONENT(Turntable)

void Turntable::Update() {
  const float step = degreesPerSecond * engine::Time::deltaTime();
  if (step != 0) transform().Rotate({0, step, 0}, true);
}

}  // namespace game
