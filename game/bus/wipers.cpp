#include "game/bus/wipers.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace game {

KB_COMPONENT(Wipers)

namespace {

constexpr float kSlowSpeed = 75;
constexpr float kFastSpeed = 150;

// A roll read back in 0..360 as a signed angle about 0.
float Signed(float degrees) {
  return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace

void Wipers::FixedUpdate() {
  engine::Object* const left = wiper_l.get();
  if (wipering == 1 || wipering == 2) {
    speed = wipering == 1 ? kSlowSpeed : kFastSpeed;
    returned_wipers = false;
  } else {
    if (returned_wipers || !left) return;
    // The sweep is a function of the clock, so it seldom lands on exactly 0: rest once the
    // arm is within one step of it.
    const float roll = Signed(left->transform().localEulerAngles().z);
    if (std::fabs(roll) <= speed * engine::Time::fixedDeltaTime()) {
      engine::Vec3 e = left->transform().localEulerAngles();
      e.z = 0;
      left->transform().SetLocalEulerAngles(e);
      if (engine::Object* right = wiper_r.get()) right->transform().SetLocalEulerAngles(e);
      returned_wipers = true;
      return;
    }
  }
  if (!left) return;

  // A triangle wave between 0 and 90 degrees with a period of 180 / speed seconds.
  const double phase = -engine::Time::time() * speed;
  const float r = static_cast<float>(phase - 180.0 * std::floor(phase / 180.0));
  const float roll = 90 - std::fabs(r - 90);
  engine::Vec3 e = left->transform().localEulerAngles();
  e.z = roll;
  left->transform().SetLocalEulerAngles(e);
  if (engine::Object* right = wiper_r.get())
    right->transform().SetLocalEulerAngles({e.x, e.y, -roll});
}

}  // namespace game
