#pragma once
// The flight of one flock: it lifts off steeply, wheels once round above its spot, banking
// into the turn, and flies off climbing; then the flock is removed. The birds are the
// flock's children; the descendants named "WingL" and "WingR" beat (about their local z),
// each bird a little out of step with the others. Everything runs on the scaled clock, so a
// paused drive holds the flock in the air.
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace game {

class BirdFlight : public engine::Component {
 public:
  float rise_seconds = 2.5f;  // lifting off
  float wheel_seconds = 7;    // one circle round the spot
  float leave_seconds = 7;    // flying off
  float rise_climb = 2.6f;    // m/s upwards while lifting off
  float speed = 8;            // m/s while wheeling; lifting off is slower, leaving faster
  float bank = 25;            // degrees of roll into the turn
  float flaps_per_second = 5;
  float flap_angle = 40;  // degrees either side of the wings' rest pose

  // Run-time state; not read from data.
  float flown = 0;  // seconds into the flight

  float Duration() const { return rise_seconds + wheel_seconds + leave_seconds; }

  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("rise_seconds", &BirdFlight::rise_seconds);
    f.Field("wheel_seconds", &BirdFlight::wheel_seconds);
    f.Field("leave_seconds", &BirdFlight::leave_seconds);
    f.Field("rise_climb", &BirdFlight::rise_climb);
    f.Field("speed", &BirdFlight::speed);
    f.Field("bank", &BirdFlight::bank);
    f.Field("flaps_per_second", &BirdFlight::flaps_per_second);
    f.Field("flap_angle", &BirdFlight::flap_angle);
  }

 private:
  struct Wing {
    engine::Ref<engine::Object> wing;
    engine::Quat rest{1, 0, 0, 0};
    float side = 1;   // +1 for a right wing, -1 for a left one
    float phase = 0;  // radians out of step
  };
  void Flap();

  std::vector<Wing> wings_;
  float heading_ = 0;  // yaw, degrees
};

}  // namespace game
