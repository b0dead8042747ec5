#pragma once
// The exterior view: orbits a look-at point of the bus, with drag to orbit, pinch to zoom and
// a crash shake.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

class CamMouseOrbit : public engine::Component {
 public:
  engine::Ref<engine::Object> target;
  float distance = 10;
  float xSpeed = 5, ySpeed = 2.5f;
  float yMinLimit = -20, yMaxLimit = 80;
  float distMinLimit = 5, distMaxLimit = 50;
  float orbitDamping = 2, distDamping = 4;
  float x = 0, y = 0;  // orbit yaw and pitch offsets (run time, from the camera at start)
  float dist = 0;
  float initialAngle = 0;
  float height_adjustment = 20;
  float shake = 0;  // remaining shake time
  float shakeAmount = 0.2f;
  float decreaseFactor = 1;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // The wrap-aware angle clamp of the orbit's pitch.
  static float ClampAngle(float angle, float min, float max);

  template <class F>
  static void Reflect(F& f) {
    f.Field("target", &CamMouseOrbit::target);
    f.Field("distance", &CamMouseOrbit::distance);
    f.Field("xSpeed", &CamMouseOrbit::xSpeed);
    f.Field("ySpeed", &CamMouseOrbit::ySpeed);
    f.Field("yMinLimit", &CamMouseOrbit::yMinLimit);
    f.Field("yMaxLimit", &CamMouseOrbit::yMaxLimit);
    f.Field("distMinLimit", &CamMouseOrbit::distMinLimit);
    f.Field("distMaxLimit", &CamMouseOrbit::distMaxLimit);
    f.Field("orbitDamping", &CamMouseOrbit::orbitDamping);
    f.Field("distDamping", &CamMouseOrbit::distDamping);
    f.Field("initialAngle", &CamMouseOrbit::initialAngle);
    f.Field("height_adjustment", &CamMouseOrbit::height_adjustment);
    f.Field("shakeAmount", &CamMouseOrbit::shakeAmount);
    f.Field("decreaseFactor", &CamMouseOrbit::decreaseFactor);
  }
};

}  // namespace game
