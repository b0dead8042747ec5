#include "game/bus/camera_shake.h"

namespace game {

KB_COMPONENT(CameraShake)

// Placeholder bodies, replaced as each part is built.
Noise::Noise(float s) : speed(s), seed{0, 0} {}
float Noise::Next(float) {
  return 0;
}
void CameraShake::Start() {}
void CameraShake::Update() {}

}  // namespace game
