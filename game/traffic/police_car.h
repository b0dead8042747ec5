#pragma once
// The police car: the special car's driver (special_car.h) with sirens and the police's
// rules. When the bus crawls past within 15 m (below 25 km/h) the police car leaves its
// waypoints and steers at the bus, and touching the bus then fails the drive with
// "BUSTED!". Its sirens flash in two pairs that alternate on a 0.75-second cycle.
#include "game/traffic/special_car.h"

namespace game {

class PoliceCar : public SpecialCar {
 public:
  static constexpr float kFirstMaxSpeed = 150.0f;  // m/s, before the first physics step
  static constexpr float kSharpBrake = 0.8f;
  static constexpr float kSirenHalf = 0.35f;   // s: the first pair lights after this
  static constexpr float kSirenCycle = 0.75f;  // s
  static constexpr float kAvoidSteer = 0.05f;

  // ---- set on the car model ----
  ObjRef siren0, siren1, siren2, siren3;  // without siren0 the sirens do not run

  // ---- state ----
  bool near_player = false;  // the bus is within 15 m and crawling
  float lastTime = 0;        // start of the present siren cycle

  PoliceCar() : SpecialCar(kFirstMaxSpeed) {}

  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  template <class F>
  static void Reflect(F& f) {
    SpecialCar::Reflect(f);
    f.Field("siren0", &PoliceCar::siren0);
    f.Field("siren1", &PoliceCar::siren1);
    f.Field("siren2", &PoliceCar::siren2);
    f.Field("siren3", &PoliceCar::siren3);
  }

 protected:
  bool FollowsWaypoints() const override { return !near_player; }
  float SharpCurveBrake() const override { return kSharpBrake; }
  void NearBus(float distance, float bus_kmh) override;
  void AfterStep() override;
};

}  // namespace game
