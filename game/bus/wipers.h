#pragma once
// The pair of windscreen wipers: a triangle-wave sweep of the left arm's roll that depends on
// the clock alone (so switching on joins the sweep in phase), mirrored on the right arm.
#include <cstdint>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
}

namespace game {

class Wipers : public engine::Component {
 public:
  engine::Ref<engine::Object> wiper_l;
  engine::Ref<engine::Object> wiper_r;
  std::int32_t wipering = 0;    // 0 off, 1 slow, 2 fast
  float speed = 75;             // degrees per second of the sweep
  bool returned_wipers = true;  // the arms are back at rest

  void FixedUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("wiper_l", &Wipers::wiper_l);
    f.Field("wiper_r", &Wipers::wiper_r);
  }
};

}  // namespace game
