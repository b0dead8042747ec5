// The Bullet world itself and the rules for which pairs of objects interact.
#include "engine/physics/world_impl.h"

#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"

namespace engine::physics_detail {

PairKey MakePair(ColliderEntry* x, ColliderEntry* y) {
  return x->order < y->order ? PairKey{x, y} : PairKey{y, x};
}

WorldImpl::WorldImpl()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())),
      filter_(std::make_unique<PairFilter>(*this)) {
  boxSphere_.m_swapped = true;
  dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           &sphereBox_);
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                           &boxSphere_);
  world_->setGravity(btVector3(0, -9.81f, 0));
  // Static colliders never move by themselves: their bounds are refreshed when they are
  // placed again, not every step.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  for (auto& row : layerMatrix_) row = 0xFFFFFFFFu;
}

WorldImpl::~WorldImpl() {
  // Whatever is still registered (the engine normally removes everything first) leaves the
  // Bullet world before the world goes, and the components forget it.
  for (auto& [j, e] : joints_) {
    Disconnect(*e);
    e->joint->entry_ = nullptr;
  }
  joints_.clear();
  for (auto& [c, e] : colliders_) {
    if (e->ownObject) world_->removeCollisionObject(e->ownObject.get());
    if (e->world) e->transform->RemoveWatcher(*e);
    e->collider->entry_ = nullptr;
  }
  for (auto& [rb, b] : bodyByComponent_) {
    RemoveFromBullet(*b);
    b->rb->entry_ = nullptr;
  }
  colliders_.clear();
  bodyByComponent_.clear();
}

bool WorldImpl::ActorsInteract(const Actor& x, const Actor& y) const {
  if (x.body && x.body == y.body) return false;  // parts of one body
  if (!LayersCollide(x.layer, y.layer)) return false;
  const bool xDynamic = x.kind == Actor::Kind::Body && !x.body->kinematic;
  const bool yDynamic = y.kind == Actor::Kind::Body && !y.body->kinematic;
  if (xDynamic || yDynamic) return true;
  // Without a dynamic body only triggers meet, and only when one side moves with a body.
  const bool trigger = x.kind == Actor::Kind::Trigger || y.kind == Actor::Kind::Trigger;
  return trigger && (x.moves() || y.moves());
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* a = WorldImpl::ActorOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const auto* b = WorldImpl::ActorOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) return true;  // query objects of Bullet's own
  return world_.ActorsInteract(*a, *b);
}

void WorldImpl::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  const std::uint32_t before = layerMatrix_[a];
  if (collide) {
    layerMatrix_[a] |= 1u << b;
    layerMatrix_[b] |= 1u << a;
  } else {
    layerMatrix_[a] &= ~(1u << b);
    layerMatrix_[b] &= ~(1u << a);
  }
  if (before != layerMatrix_[a]) RefilterAll();
}

void WorldImpl::RefilterAll() {
  // Existing pairs were admitted under the old rules: put every moving object in again so
  // that the broadphase asks the filter afresh. Static pairs never exist, so the static
  // city stays where it is.
  for (BodyEntry* b : bodies_) {
    if (!b->inBullet) continue;
    RemoveFromBullet(*b);
    AddToBullet(*b);
    if (b->kinematic) b->body->forceActivationState(DISABLE_DEACTIVATION);
  }
  for (ColliderEntry* e : placed_) {
    if (!e->body && e->ownActor.kind != Actor::Kind::Trigger) continue;
    world_->removeCollisionObject(e->ownObject.get());
    AddOwnObjectToBullet(*e);
  }
}

ColliderEntry* WorldImpl::ResolveCollider(const btCollisionObject* object, int childIndex) const {
  const Actor* a = ActorOf(object);
  if (!a) return nullptr;
  if (a->collider) return a->collider;
  if (a->kind != Actor::Kind::Body || a->body->solids.empty()) return nullptr;
  const auto& solids = a->body->solids;
  if (childIndex < 0 || childIndex >= static_cast<int>(solids.size())) return solids.front();
  return solids[static_cast<size_t>(childIndex)];
}

}  // namespace engine::physics_detail
