#include "game/traffic/fence.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace game {

KB_COMPONENT(Fence)

void Fence::OnCollisionEnter(const engine::Collision& collision) {
  // Several colliders of one vehicle can touch the segment in the same step, and this
  // component only goes at the end of the frame: the segment breaks loose once.
  if (body) return;
  const engine::Collider* other = collision.collider;
  const engine::RigidBody* hitter = other ? other->attachedRigidbody() : nullptr;
  if (!hitter) return;
  force = glm::length(collision.relativeVelocity) * hitter->mass();
  if (force <= MinImpactForce) return;
  engine::RigidBody& loose = object().AddComponent<engine::RigidBody>();
  loose.SetMass(MassOfFinalObject);
  body = &loose;
  engine().Destroy(*this);
}

}  // namespace game
