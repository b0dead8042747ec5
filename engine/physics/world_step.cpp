// One physics step: bring the Bullet world up to date with the transforms, simulate, write
// the dynamic bodies back to their transforms, then report the pairs that began or ended.
#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

bool SameScale(const Vec3& a, const Vec3& b) {
  const Vec3 d = glm::abs(a - b);
  return d.x < 1e-5f && d.y < 1e-5f && d.z < 1e-5f;
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  // Recomputing a child's pose from the transforms carries float noise; a tenth of a
  // millimetre is no move.
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-8f &&
         std::abs(a.getRotation().dot(b.getRotation())) > 1 - 1e-6f;
}

}  // namespace

void WorldImpl::Step(Engine& engine, float dt) {
  tearingDown = false;
  lastDt_ = dt;
  RetryPendingJoints();
  SyncTransforms();
  for (BodyEntry* b : bodies_) {
    b->preLinear = b->body->getLinearVelocity();
    b->preAngular = b->body->getAngularVelocity();
    b->preCom = b->body->getCenterOfMassPosition();
  }
  // One step of exactly dt: the engine already runs a fixed step.
  world_->stepSimulation(dt, 0, dt);
  ++steps_;
  WriteBack();
  DetectPairs(engine);
}

void WorldImpl::SyncTransforms() {
  SyncPlaced();
  SyncBodies();
}

void ColliderEntry::TransformChanged(Transform&) {
  if (world) world->QueueMoved(*this);
}

void WorldImpl::SyncPlaced() {
  // Only the placed colliders whose transform reported a move or a layer change.
  std::vector<ColliderEntry*> moved;
  moved.swap(movedPlaced_);
  for (ColliderEntry* e : moved) e->queued = false;
  std::vector<ColliderEntry*> rehome;
  std::vector<ColliderEntry*> rebuild;
  std::vector<ColliderEntry*> refilter;
  for (ColliderEntry* e : moved) {
    const unsigned v = e->transform->version();
    if (v != e->version) {
      e->version = v;
      // Moved, or re-parented: under a different body now?
      if (e->body ? !e->transform->IsChildOf(*e->body->transform)
                  : HomeBodyOf(*e->collider) != nullptr) {
        rehome.push_back(e);
        continue;
      }
      if (!SameScale(e->transform->lossyScale(), e->builtScale)) {
        rebuild.push_back(e);
        continue;
      }
      PlaceOwnObject(*e);
      GridUpdate(e->ownActor);
      if (e->body) continue;  // awake: Bullet refreshes its bounds itself
      world_->updateSingleAabb(e->ownObject.get());
      WakeBodiesNear(*e->ownObject);
    }
    if (e->object->layer() != e->layer) refilter.push_back(e);
  }
  for (ColliderEntry* e : rehome) Rehome(*e);
  for (ColliderEntry* e : rebuild) ColliderChanged(*e->collider);
  for (ColliderEntry* e : refilter) {
    if (!e->ownObject) continue;
    e->layer = e->ownActor.layer = e->object->layer();
    world_->removeCollisionObject(e->ownObject.get());
    AddOwnObjectToBullet(*e);
  }
}

void WorldImpl::SyncBodies() {
  std::vector<ColliderEntry*> rehome;
  std::vector<BodyEntry*> rebuild;
  for (BodyEntry* b : bodies_) {
    // Layer of the body's object: the broadphase pairs must be asked again.
    if (b->object->layer() != b->layer) {
      b->layer = b->actor.layer = b->object->layer();
      RemoveFromBullet(*b);
      AddToBullet(*b);
      if (b->kinematic) b->body->forceActivationState(DISABLE_DEACTIVATION);
    }
    if (b->detached) {
      // Out of the dynamics: it follows its transform, and what it overlaps is asked again.
      if (b->transform->version() != b->version) {
        TeleportBody(*b);
        GridUpdate(b->actor);
        b->overlapsStale = true;
      }
    } else if (b->kinematic) {
      if (b->movePosition || b->moveRotation) {
        Vec3 p;
        Quat q;
        ObjectPose(*b, p, q);
        p = b->movePosition.value_or(p);
        q = b->moveRotation.value_or(q);
        b->motion->setWorldTransform(ToBt(p + q * b->com, q));
      } else if (b->transform->version() != b->version) {
        b->motion->setWorldTransform(BodyTransformFromObject(*b));
        b->version = b->transform->version();
      }
    } else if (b->transform->version() != b->version) {
      TeleportBody(*b);  // code moved the transform of a dynamic body
    }
    // Solid colliders on child objects that moved relative to the body.
    bool changed = false;
    for (ColliderEntry* e : b->solids) {
      const unsigned v = e->transform->version();
      if (v == e->version) continue;
      e->version = v;
      if (e->transform == b->transform) continue;
      if (!e->transform->IsChildOf(*b->transform)) {
        rehome.push_back(e);
        continue;
      }
      if (!SameScale(e->transform->lossyScale(), e->builtScale)) {
        rebuild.push_back(b);
        continue;
      }
      const btTransform t = ChildTransform(*b, *e);
      if (SameTransform(t, b->compound->getChildTransform(e->childIndex))) continue;
      b->compound->updateChildTransform(e->childIndex, t, false);
      changed = true;
    }
    if (changed) {
      b->compound->recalculateLocalAabb();
      if (b->inBullet) world_->updateSingleAabb(b->body.get());
      if (b->inBullet || b->detached) GridUpdate(b->actor);
      b->overlapsStale = true;
      b->body->activate(true);
    }
  }
  for (ColliderEntry* e : rehome) Rehome(*e);
  std::sort(rebuild.begin(), rebuild.end());
  rebuild.erase(std::unique(rebuild.begin(), rebuild.end()), rebuild.end());
  for (BodyEntry* b : rebuild) {
    const std::vector<ColliderEntry*> members = b->solids;
    for (ColliderEntry* e : members)
      if (!SameScale(e->transform->lossyScale(), e->builtScale)) ColliderChanged(*e->collider);
  }
}

void WorldImpl::WriteBack() {
  for (BodyEntry* b : bodies_) {
    if (b->detached) continue;  // its transform leads
    if (b->inBullet && (b->kinematic || b->body->isActive())) GridUpdate(b->actor);
    const bool moved = b->kinematic ? (b->movePosition || b->moveRotation) : b->body->isActive();
    if (!moved) continue;
    Vec3 p;
    Quat q;
    if (b->kinematic) {
      ObjectPose(*b, p, q);  // Bullet took the motion state's pose during the step
      b->movePosition.reset();
      b->moveRotation.reset();
    } else {
      ObjectPose(*b, p, q);
    }
    b->transform->SetPositionAndRotation(p, q);
    b->version = b->transform->version();
    for (ColliderEntry* e : b->solids) e->version = e->transform->version();
    // Triggers riding on the body follow at once, for queries before the next step.
    for (ColliderEntry* e : b->triggers) {
      e->version = e->transform->version();
      PlaceOwnObject(*e);
      GridUpdate(e->ownActor);
    }
  }
}

}  // namespace engine::physics_detail
