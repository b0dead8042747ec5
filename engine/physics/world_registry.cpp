// Colliders, bodies and joints entering and leaving the Bullet world, and which body each
// collider belongs to.
#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_builder.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// Keeps an entry for each registered collider, body and joint, and puts the matching objects into
// Bullet and the query grid. A component's entry_ pointer marks it as registered, so a second add
// or remove does nothing. Once its shape is built, a collider goes through Attach, either into its
// body's compound or into a collision object of its own; Detach undoes whichever was done. Changes
// therefore run as Detach, then BuildShape, then Attach. Bodies take over the colliders below them
// on arrival and hand them on when they leave.
template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

ColliderEntry* WorldImpl::EntryOf(const Collider& c) const {
  return c.entry_;
}
BodyEntry* WorldImpl::EntryOf(const RigidBody& rb) const {
  return rb.entry_;
}

// Climbs from the collider's own object towards the root, so the nearest registered body wins. A
// body passed as skip is treated as if it were absent.
BodyEntry* WorldImpl::HomeBodyOf(const Collider& c, const BodyEntry* skip) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->object().components()) {
      const auto* rb = dynamic_cast<const RigidBody*>(comp.get());
      if (rb && rb->entry_ && rb->entry_ != skip) return rb->entry_;
    }
  }
  return nullptr;
}

// Asks HomeBodyOf rather than e.body, so it gives the right form before Attach has run.
void WorldImpl::BuildShape(ColliderEntry& e) {
  ShapeDesc desc;
  e.collider->DescribeShape(desc);
  // Under a body a triangle mesh collides as its convex hull: Bullet has no test between
  // two triangle meshes, and a compound child must stay one convex piece.
  const bool convex = HomeBodyOf(*e.collider) != nullptr;
  physics_detail::BuildShape(
      e, desc, e.transform->lossyScale(), convex,
      std::string(e.collider->typeName()) + " on '" + e.object->name() + "'");
}

void WorldImpl::AddCollider(Collider& c) {
  if (c.entry_) return;
  auto owned = std::make_unique<ColliderEntry>();
  ColliderEntry& e = *owned;
  e.collider = &c;
  e.transform = &c.transform();
  e.object = &c.object();
  e.order = nextOrder_++;
  // The map owns the entry. Moving the unique_ptr leaves the entry at its address, so e and the
  // pointers Bullet keeps remain valid.
  colliders_.emplace(&c, std::move(owned));
  c.entry_ = &e;
  BuildShape(e);
  Attach(e, HomeBodyOf(c));
}

void WorldImpl::RemoveCollider(Collider& c, bool notify) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  DropPairs(*e, notify);  // may run callbacks; the entry stays valid through them
  // A callback may have removed this very collider; entry_ is then null and nothing is left to do.
  e = c.entry_;
  if (!e) return;
  // Must precede the erase: the placed list, the body's lists and Bullet all hold pointers into
  // the entry.
  Detach(*e);
  c.entry_ = nullptr;
  colliders_.erase(&c);
}

void WorldImpl::ColliderChanged(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  // Detached before the rebuild, because Bullet holds the shape by raw pointer.
  Detach(*e);
  BuildShape(*e);
  Attach(*e, HomeBodyOf(c));
}

// Expects an entry that is not attached. The version and layer noted here are what later steps
// compare against to notice a change.
void WorldImpl::Attach(ColliderEntry& e, BodyEntry* home) {
  e.version = e.transform->version();
  e.layer = e.object->layer();
  e.body = nullptr;
  e.childIndex = -1;
  if (!e.shape) return;  // an empty mesh: registered, but nothing to collide with
  const bool trigger = e.collider->isTrigger();
  if (home && !trigger) {
    e.body = home;
    home->solids.push_back(&e);
    RebuildCompound(*home);
    return;
  }
  // Reached by triggers and by colliders without a body. Bullet's no-response flag applies to a
  // whole object, so a trigger cannot be one part of a solid compound.
  e.body = home;
  e.ownObject = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *e.ownObject;
  o.setCollisionShape(e.shape.get());
  int flags = o.getCollisionFlags();
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= home ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o.setCollisionFlags(flags);
  // Static objects sleep so that Bullet neither updates their bounds nor tests static pairs;
  // anything that moves with a body stays awake.
  o.forceActivationState(home ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o.setFriction(e.collider->friction());
  o.setRestitution(e.collider->bounciness());
  e.ownActor = Actor{};
  e.ownActor.kind = trigger ? Actor::Kind::Trigger : Actor::Kind::Static;
  e.ownActor.object = &o;
  e.ownActor.collider = &e;
  e.ownActor.body = home;
  e.ownActor.layer = e.layer;
  o.setUserPointer(&e.ownActor);
  if (home) home->triggers.push_back(&e);
  // Its position in the list, kept so that Detach can remove it without a search.
  e.placedIndex = placed_.size();
  placed_.push_back(&e);
  e.world = this;
  e.transform->AddWatcher(e);
  // The pose comes before the insertion, since the broadphase and grid bounds are computed from
  // it.
  PlaceOwnObject(e);
  AddOwnObjectToBullet(e);
}

void WorldImpl::AddOwnObjectToBullet(ColliderEntry& e) {
  // Every group and mask: PairFilter decides which pairs exist.
  world_->addCollisionObject(e.ownObject.get(), btBroadphaseProxy::AllFilter,
                             btBroadphaseProxy::AllFilter);
  GridUpdate(e.ownActor);
  // Last, because the waking needs the broadphase handle that adding the object creates.
  WakeBodiesNear(*e.ownObject);
}

void WorldImpl::Detach(ColliderEntry& e) {
  if (e.ownObject) {
    // Taken out of the grid and the world while the object still exists; it is freed further down.
    grid_.Remove(e.ownActor, e.ownActor.grid);
    world_->removeCollisionObject(e.ownObject.get());
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B], and C's index becomes
    // 0. If e is itself the last, it is overwritten with itself and popped.
    if (e.placedIndex < placed_.size()) {
      ColliderEntry* last = placed_.back();
      placed_[e.placedIndex] = last;
      last->placedIndex = e.placedIndex;
      placed_.pop_back();
    }
    e.placedIndex = static_cast<std::size_t>(-1);
    e.transform->RemoveWatcher(e);
    e.world = nullptr;
    // A move still waiting for the next sync would otherwise leave a pointer to an entry that may
    // be about to go.
    if (e.queued) EraseValue(movedPlaced_, &e);
    e.queued = false;
    if (e.body) EraseValue(e.body->triggers, &e);
    e.ownObject.reset();
    e.ownActor = Actor{};
  } else if (e.body) {
    BodyEntry* b = e.body;
    EraseValue(b->solids, &e);
    e.body = nullptr;
    RebuildCompound(*b);
  }
  e.body = nullptr;
  e.childIndex = -1;
}

void WorldImpl::Rehome(ColliderEntry& e, const BodyEntry* skip) {
  Detach(e);
  Attach(e, HomeBodyOf(*e.collider, skip));
}

void WorldImpl::PlaceOwnObject(ColliderEntry& e) {
  const Vec3 centre = e.transform->TransformPoint(e.collider->center());
  e.ownObject->setWorldTransform(ToBt(centre, e.transform->rotation()));
  e.ownObject->setInterpolationWorldTransform(e.ownObject->getWorldTransform());
}

// A sleeping body does not notice that its support appeared or moved, so every dynamic body whose
// bounds meet the object's is activated.
void WorldImpl::WakeBodiesNear(const btCollisionObject& o) {
  if (!o.getBroadphaseHandle() || bodies_.empty()) return;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* p) override {
      auto* other = static_cast<btCollisionObject*>(p->m_clientObject);
      if (auto* rb = btRigidBody::upcast(other); rb && !rb->isStaticOrKinematicObject())
        rb->activate(true);
      return true;
    }
  } waker;
  broadphase_->aabbTest(lo, hi, waker);
}

// ---- bodies ---------------------------------------------------------------------------

void WorldImpl::AddBody(RigidBody& rb) {
  if (rb.entry_) return;
  auto owned = std::make_unique<BodyEntry>();
  BodyEntry& b = *owned;
  b.rb = &rb;
  b.transform = &rb.transform();
  b.object = &rb.object();
  b.kinematic = rb.isKinematic_;
  b.detached = !rb.simulated_;
  // While this count is above zero, sphere casts and overlaps also search the grid for bodies
  // Bullet's broadphase lacks.
  if (b.detached) ++detachedCount_;
  b.layer = b.object->layer();
  b.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.actor.kind = Actor::Kind::Body;
  b.actor.object = b.body.get();
  b.actor.body = &b;
  b.actor.layer = b.layer;
  b.body->setUserPointer(&b.actor);
  b.index = bodies_.size();
  bodies_.push_back(&b);
  bodyByComponent_.emplace(&rb, std::move(owned));
  rb.entry_ = &b;

  ApplyBodySettings(b);
  // Velocities held by the component are carried in; RemoveBody writes them back, so they survive
  // leaving and re-entering.
  b.body->setLinearVelocity(ToBt(rb.velocity_));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity_));

  // Colliders already in the world on this object or below now belong to this body,
  // unless a nearer body holds them.
  for (Collider* c : b.object->GetComponentsInChildren<Collider>()) {
    ColliderEntry* e = c->entry_;
    // Passes over colliders not registered, held by a nearer body or already here.
    if (!e || HomeBodyOf(*c) != &b || e->body == &b) continue;
    Detach(*e);
    BuildShape(*e);  // a mesh may now need its convex form
    Attach(*e, &b);
  }
  RebuildCompound(b);
  // A joint may have been waiting for this body.
  RetryPendingJoints();
}

void WorldImpl::RemoveBody(RigidBody& rb) {
  BodyEntry* bp = rb.entry_;
  if (!bp) return;
  BodyEntry& b = *bp;
  rb.velocity_ = FromBt(b.body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
  // Joints go first: a Bullet constraint refers to the body it holds.
  DisconnectJointsOf(b);
  RemoveFromBullet(b);

  // Its colliders go to the next body up, or become static.
  std::vector<ColliderEntry*> members = b.solids;
  members.insert(members.end(), b.triggers.begin(), b.triggers.end());
  b.solids.clear();
  b.triggers.clear();
  // From here HomeBodyOf no longer finds this body, so the attaching below looks further up.
  rb.entry_ = nullptr;
  for (ColliderEntry* e : members) {
    if (e->ownObject) {
      e->body = nullptr;  // already out of the body's lists
      Detach(*e);
    } else {
      e->body = nullptr;
      e->childIndex = -1;
    }
  }
  // The old compound still points at its children's shapes, which are about to be rebuilt, so an
  // empty one replaces it first.
  b.compound = std::make_unique<btCompoundShape>(false);
  b.body->setCollisionShape(b.compound.get());
  for (ColliderEntry* e : members) {
    BuildShape(*e);
    Attach(*e, HomeBodyOf(*e->collider));
  }

  if (b.detached) --detachedCount_;
  BodyEntry* last = bodies_.back();
  bodies_[b.index] = last;
  last->index = b.index;
  bodies_.pop_back();
  // Destroys the entry, so b must not be used after this.
  bodyByComponent_.erase(&rb);
}

void WorldImpl::AddToBullet(BodyEntry& b) {
  // A body out of the dynamics goes into the ray grid only.
  if (b.detached) {
    b.overlapsUnknown = true;
    GridUpdate(b.actor);
    return;
  }
  if (b.inBullet) return;
  world_->addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  b.inBullet = true;
  b.body->activate(true);
  GridUpdate(b.actor);
}

// Also serves detached bodies, which are only in the grid.
void WorldImpl::RemoveFromBullet(BodyEntry& b) {
  if (b.inBullet) world_->removeRigidBody(b.body.get());
  b.inBullet = false;
  grid_.Remove(b.actor, b.actor.grid);
}

// Call it after the pose or shape has changed, as the bounds are taken from both.
void WorldImpl::GridUpdate(Actor& a) {
  btVector3 lo, hi;
  a.object->getCollisionShape()->getAabb(a.object->getWorldTransform(), lo, hi);
  // An actor with its own collider is on that collider's one layer; a body's may be on many.
  const int list = !a.collider                      ? QueryGrid::kBodies
                   : a.kind == Actor::Kind::Trigger ? QueryGrid::kTriggers
                                                    : QueryGrid::kSolids;
  // The mask keeps the layer within 0 to 31. A body passes -1, and its parts are filtered by their
  // own layers during a query.
  grid_.Put(a, a.grid, lo, hi, a.collider ? (a.collider->object->layer() & 31) : -1, list);
}

// ---- joints ---------------------------------------------------------------------------

void WorldImpl::AddJoint(Joint& j) {
  if (j.entry_) return;
  auto owned = std::make_unique<JointEntry>();
  owned->joint = &j;
  JointEntry& e = *owned;
  joints_.emplace(&j, std::move(owned));
  j.entry_ = &e;
  // May find nothing to connect to yet; AddBody tries pending joints again.
  TryConnect(e);
}

void WorldImpl::RemoveJoint(Joint& j) {
  JointEntry* e = j.entry_;
  if (!e) return;
  Disconnect(*e);
  j.entry_ = nullptr;
  joints_.erase(&j);
}

void WorldImpl::JointChanged(Joint& j) {
  JointEntry* e = j.entry_;
  if (!e) return;
  // The old connection is dropped and the flags cleared, so the joint is tried again as if newly
  // added.
  Disconnect(*e);
  e->reported = false;
  e->hadBody = false;
  TryConnect(*e);
}

}  // namespace engine::physics_detail
