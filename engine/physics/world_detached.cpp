// Bodies out of the dynamics (RigidBody::SetSimulated(false)): taken out of Bullet and kept in
// the ray grid, where the world finds the triggers they overlap itself. A simulated body pays
// Bullet for its bounds, its pairs, its contacts and its solver rows every step; one that is
// not pays a grid update and a look at the triggers around it when it moved.
#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// The children of a body's compound that penetrate the other object.
struct TouchingChildren : btCollisionWorld::ContactResultCallback {
  explicit TouchingChildren(const btCollisionObject& b) : body(b) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper*, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const int child = w0->getCollisionObject() == &body ? index0 : index1;
    if (std::find(children.begin(), children.end(), child) == children.end())
      children.push_back(child);
    return 0;
  }
  const btCollisionObject& body;
  std::vector<int> children;
};

bool Analytic(const btCollisionShape& s) {
  return s.getShapeType() == BOX_SHAPE_PROXYTYPE || s.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

bool SphereMeetsBox(const btVector3& centre, btScalar radius, const btBoxShape& box,
                    const btTransform& t) {
  const btVector3 local = t.invXform(centre);
  const btVector3 h = box.getHalfExtentsWithMargin();
  btVector3 nearest = local;
  nearest.setMax(-h);
  nearest.setMin(h);
  return (local - nearest).length2() <= radius * radius;
}

// Separating axes of two boxes: the three faces of each and the nine edge pairs.
bool BoxMeetsBox(const btBoxShape& a, const btTransform& ta, const btBoxShape& b,
                 const btTransform& tb) {
  const btVector3 ha = a.getHalfExtentsWithMargin(), hb = b.getHalfExtentsWithMargin();
  const btMatrix3x3& ra = ta.getBasis();
  const btMatrix3x3 r = ra.transposeTimes(tb.getBasis());  // b's axes in a's frame
  const btVector3 d = ra.transpose() * (tb.getOrigin() - ta.getOrigin());
  btMatrix3x3 abs;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) abs[i][j] = std::abs(r[i][j]) + 1e-6f;
  for (int i = 0; i < 3; ++i) {
    const btScalar rb = hb[0] * abs[i][0] + hb[1] * abs[i][1] + hb[2] * abs[i][2];
    if (std::abs(d[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar rA = ha[0] * abs[0][j] + ha[1] * abs[1][j] + ha[2] * abs[2][j];
    const btScalar dist = d[0] * r[0][j] + d[1] * r[1][j] + d[2] * r[2][j];
    if (std::abs(dist) > rA + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar rA = ha[i1] * abs[i2][j] + ha[i2] * abs[i1][j];
      const btScalar rB = hb[j1] * abs[i][j2] + hb[j2] * abs[i][j1];
      const btScalar dist = d[i2] * r[i1][j] - d[i1] * r[i2][j];
      if (std::abs(dist) > rA + rB) return false;
    }
  }
  return true;
}

// Whether two placed boxes or spheres overlap (touching counts).
bool ShapesMeet(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                const btTransform& tb) {
  const bool aSphere = a.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
  const bool bSphere = b.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
  if (aSphere && bSphere) {
    const btScalar r = static_cast<const btSphereShape&>(a).getRadius() +
                       static_cast<const btSphereShape&>(b).getRadius();
    return (ta.getOrigin() - tb.getOrigin()).length2() <= r * r;
  }
  if (aSphere)
    return SphereMeetsBox(ta.getOrigin(), static_cast<const btSphereShape&>(a).getRadius(),
                          static_cast<const btBoxShape&>(b), tb);
  if (bSphere)
    return SphereMeetsBox(tb.getOrigin(), static_cast<const btSphereShape&>(b).getRadius(),
                          static_cast<const btBoxShape&>(a), ta);
  return BoxMeetsBox(static_cast<const btBoxShape&>(a), ta, static_cast<const btBoxShape&>(b), tb);
}

}  // namespace

void WorldImpl::SetSimulated(BodyEntry& b, bool on) {
  if (b.detached == !on) return;
  if (!on) {
    DisconnectJointsOf(b);
    RemoveFromBullet(b);
    b.detached = true;
    // The trigger pairs its solids are in now are its own from here on.
    b.overlaps.clear();
    for (const auto& [key, pair] : triggerPairs_)
      if ((key.a->body == &b && !key.a->ownObject) || (key.b->body == &b && !key.b->ownObject))
        b.overlaps.push_back(key);
    ++detachedCount_;
    TeleportBody(b);
    AddToBullet(b);  // into the grid
    return;
  }
  // Back in the dynamics: Bullet's own pairs take over the triggers it overlaps in the same
  // step, so none of them is left and entered again.
  RemoveFromBullet(b);
  b.detached = false;
  --detachedCount_;
  b.overlaps.clear();
  TeleportBody(b);
  AddToBullet(b);
  if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
  RetryPendingJoints();
}

void WorldImpl::FindDetachedOverlaps(BodyEntry& b) {
  b.overlaps.clear();
  b.overlapsStale = b.overlapsUnknown = false;
  if (b.solids.empty()) return;
  btVector3 lo, hi;
  b.body->getCollisionShape()->getAabb(b.body->getWorldTransform(), lo, hi);
  grid_.VisitBox(lo, hi, ~0u, QueryGrid::Bit(QueryGrid::kTriggers),
                 [&](Actor& a, const GridSlot& slot) {
                   if (!a.collider || !slot.Meets(lo, hi) || !ActorsInteract(b.actor, a)) return;
                   // Boxes and spheres, what bodies and triggers are mostly made of, in closed
                   // form; anything else through Bullet's own test of the pair.
                   const btCollisionShape& trigger = *a.object->getCollisionShape();
                   const btTransform& tt = a.object->getWorldTransform();
                   const btCompoundShape& compound = *b.compound;
                   const btTransform& tb = b.body->getWorldTransform();
                   bool closedForm = Analytic(trigger);
                   for (int i = 0; closedForm && i < compound.getNumChildShapes(); ++i)
                     closedForm = Analytic(*compound.getChildShape(i));
                   const auto pair = [&](int child) {
                     ColliderEntry* solid = ResolveCollider(b.body.get(), child);
                     if (solid && solid != a.collider)
                       b.overlaps.push_back(MakePair(solid, a.collider));
                   };
                   if (closedForm) {
                     for (int i = 0; i < compound.getNumChildShapes(); ++i)
                       if (ShapesMeet(*compound.getChildShape(i),
                                      tb * compound.getChildTransform(i), trigger, tt))
                         pair(i);
                   } else {
                     TouchingChildren touching(*b.body);
                     world_->contactPairTest(b.body.get(), a.object, touching);
                     for (const int child : touching.children) pair(child);
                   }
                 });
}

}  // namespace engine::physics_detail
