#include "game/traffic/police_car.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/bus/drive_controls.h"

namespace game {

KB_COMPONENT(PoliceCar)

namespace {

void Light(const SpecialCar::ObjRef& lamp, bool lit) {
  if (engine::Object* o = lamp.get(); o && o->activeSelf() != lit) o->SetActive(lit);
}

}  // namespace

void PoliceCar::NearBus(float distance, float bus_kmh) {
  near_player = distance < kNearDistance && bus_kmh < kPacingKmh;
  if (!near_player) return;
  if (const engine::Object* bus = player.get())
    if (PoliceCarController* c = carController.get())
      c->steerVal = SteerTowards(bus->transform().position());
}

void PoliceCar::AfterStep() {
  // Taken up by the next waypoint navigation, once the bus has left the near zone.
  if (near_player) avoid_steer = avoid_Left ? kAvoidSteer : avoid_Right ? -kAvoidSteer : 0.0f;
}

void PoliceCar::OnCollisionEnter(const engine::Collision& collision) {
  if (!near_player) return;
  const engine::Object* other = collision.gameObject.get();
  if (!other || other->tag() != "Car") return;
  if (DriveControls* m = main.get()) m->WinFail(false, "BUSTED!");
}

void PoliceCar::LateUpdate() {
  if (!siren0.get()) return;
  const float now = static_cast<float>(engine().clock().time());
  const float e = now - lastTime;
  const bool first_pair = e > kSirenHalf;
  Light(siren0, first_pair);
  Light(siren2, first_pair);
  Light(siren1, !first_pair);
  Light(siren3, !first_pair);
  if (e > kSirenCycle) lastTime = now;
}

}  // namespace game
