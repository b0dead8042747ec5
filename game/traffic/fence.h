#pragma once
// A breakable fence segment: part of the fixed scenery until a moving body hits it hard
// enough, then a loose physical object. The segment has no body of its own until then, so
// only moving bodies (buses, cars) collide with it.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class RigidBody;
}

namespace game {

class Fence : public engine::Component {
 public:
  float MinImpactForce = 1;       // impact measure above which the segment breaks loose
  float MassOfFinalObject = 200;  // kg of the loose segment

  // Run-time state; not read from data.
  float force = 0;                      // impact measure of the last collision
  engine::Ref<engine::RigidBody> body;  // added when the segment breaks loose

  // Impact measure: the speed of the collision times the mass of the body the other collider
  // belongs to (its own or the one it is part of; a collider with none makes no impact).
  // Above MinImpactForce the segment gets a body of MassOfFinalObject and this component
  // goes, so that later collisions are the physics' alone.
  void OnCollisionEnter(const engine::Collision& collision) override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("MinImpactForce", &Fence::MinImpactForce);
    f.Field("MassOfFinalObject", &Fence::MassOfFinalObject);
  }
};

}  // namespace game
