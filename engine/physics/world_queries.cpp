// Ray, sphere-sweep and overlap queries, filtered by the layers of the colliders' objects.
#include <algorithm>
#include <unordered_set>

#include "engine/core/object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// Rays longer than this are cut: Bullet needs a finite end point.
constexpr float kLongestRay = 100000.0f;

// The rule of one query, copied into its callback. It is asked twice: per Actor, to skip whole
// collision objects cheaply, and per ColliderEntry, once the collider that was hit is known.
struct Filter {
  LayerMask mask;
  bool triggers;
  // Only a view: the caller's characters must outlive the query.
  std::string_view tag = {};  // empty: any
  bool Admits(const Actor* a) const {
    if (!a) return false;
    if (!triggers && a->kind == Actor::Kind::Trigger) return false;
    // A body's colliders may sit on several layers: each is checked when it is hit.
    return !a->collider || Admits(*a->collider);
  }
  // Layer, trigger and tag conditions must all hold. With mask 0b100 only colliders on the layer
  // whose LayerBit is 4 pass.
  bool Admits(const ColliderEntry& e) const {
    return (LayerBit(e.object->layer()) & mask) != 0 && (triggers || !e.collider->isTrigger()) &&
           (tag.empty() || e.object->CompareTag(tag));
  }
  // Whether the actor holds a collider this filter admits: its own, or a part of its body.
  bool Holds(const Actor& a) const {
    // Stricter than Admits(const Actor*), which lets a body through unexamined. A body none of
    // whose solids pass is refused here.
    if (a.collider) return Admits(*a.collider);
    if (!a.body) return false;
    return std::any_of(a.body->solids.begin(), a.body->solids.end(),
                       [&](const ColliderEntry* e) { return e && Admits(*e); });
  }
};

// For a hit in a compound, Bullet puts the child's index in m_triangleIndex. Without shape info
// there is no part to name, and -1 says so.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) {
  return info ? info->m_triangleIndex : -1;
}

// Receives the hits of CastRay. With collectAll false, best holds the nearest hit so far; with it
// true, hits gathers them in visiting order, unsorted and possibly several per collider.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const WorldImpl& w, Filter f, bool all) : world(w), filter(f), collectAll(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Admits(
        WorldImpl::ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    ColliderEntry* e = world.ResolveCollider(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
    // A refused hit leaves the bound as it was, so a collider behind this one can still be found.
    if (!e || !filter.Admits(*e)) return m_closestHitFraction;
    const btVector3 n =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (collectAll) {
      hits.push_back({e, r.m_hitFraction, n});
      return m_closestHitFraction;  // stays 1: keep looking
    }
    // Lowering the bound makes the rest of the cast ignore anything farther, so the last hit
    // accepted here is the nearest.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = {e, r.m_hitFraction, n};
    return r.m_hitFraction;
  }

  struct Hit {
    // Stays null when nothing was hit; Raycast tests this, not the fraction.
    ColliderEntry* entry = nullptr;
    btScalar fraction = 1;
    btVector3 normal{0, 1, 0};
  };
  const WorldImpl& world;
  Filter filter;
  bool collectAll;
  Hit best;
  std::vector<Hit> hits;
};

// Keeps the nearest hit of a swept shape. SphereCast feeds one instance from two searches, so the
// bound reached in the first also limits the second.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const WorldImpl& w, Filter f) : world(w), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Admits(
        WorldImpl::ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // The limit is a fraction of the sweep: over 10 units it drops hits within 0.00001 units of
    // the start.
    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;  // overlapping at the start
    ColliderEntry* e = world.ResolveCollider(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
    // The fraction is compared here too, so a farther or equal hit never replaces the one held,
    // whatever order the hits come in.
    if (!e || !filter.Admits(*e) || r.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    entry = e;
    point = r.m_hitPointLocal;
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  const WorldImpl& world;
  Filter filter;
  ColliderEntry* entry = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
};

// Collects the colliders a probe object touches, each once, in the order Bullet reports them.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const WorldImpl& w, Filter f, const btCollisionObject& p)
      : world(w), filter(f), probe(p) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Admits(
        WorldImpl::ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are near but still apart, with a positive distance. Exact
    // touching, distance 0, counts as an overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the probe on either side. The child index has to come from the same side as
    // the other object, or the wrong part of a compound would be named.
    const bool probeFirst = w0->getCollisionObject() == &probe;
    const btCollisionObject* o = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderEntry* e = world.ResolveCollider(o, probeFirst ? index1 : index0);
    // One collider can give several contact points; seen lets only the first add it. The filter
    // comes first, so refused colliders are not remembered.
    if (e && filter.Admits(*e) && seen.insert(e).second) found.push_back(e->collider);
    return 0;
  }
  const WorldImpl& world;
  Filter filter;
  // Compared by address to tell the two sides apart, so it must be the very object passed to the
  // contact test and must outlive this callback.
  const btCollisionObject& probe;
  std::unordered_set<const ColliderEntry*> seen;
  std::vector<Collider*> found;
};

constexpr unsigned kBodiesOnly = QueryGrid::Bit(QueryGrid::kBodies);

// The grid's lists a query looks in: bodies and solid colliders, and triggers when it hits them.
unsigned GridLists(bool hitTriggers) {
  return QueryGrid::Bit(QueryGrid::kBodies) | QueryGrid::Bit(QueryGrid::kSolids) |
         (hitTriggers ? QueryGrid::Bit(QueryGrid::kTriggers) : 0u);
}

// Whether the segment from + t (to - from), t in [0, limit], meets the box.
bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& lo,
                     const btVector3& hi, btScalar limit) {
  // The range of t still inside every slab looked at so far. For x from 0 to 10 and a box from 4
  // to 6 it becomes [0.4, 0.6]; with limit 0.3 it is empty, so a box behind a known hit is
  // refused.
  btScalar t0 = 0, t1 = limit;
  for (int k = 0; k < 3; ++k) {
    const btScalar d = to[k] - from[k];
    // Parallel to this pair of faces: dividing would blow up, and the segment is either between
    // them all along or never.
    if (std::abs(d) < 1e-12f) {
      if (from[k] < lo[k] || from[k] > hi[k]) return false;
      continue;
    }
    btScalar ta = (lo[k] - from[k]) / d, tb = (hi[k] - from[k]) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// A ray against an oriented box, exactly: the entry fraction and the face normal. A ray
// that starts inside the box does not hit it.
bool RayBox(const btTransform& box, const btVector3& halfExtents, const btVector3& from,
            const btVector3& to, btScalar& fraction, btVector3& normal) {
  // In the box's own frame its faces are axis-aligned. The transform is rigid, so fractions along
  // the ray are the same in both frames.
  const btVector3 o = box.invXform(from);
  const btVector3 d = box.invXform(to) - o;
  btScalar enter = -1e30f, exit = 1e30f;
  int axis = -1;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(d[k]) < 1e-12f) {
      if (std::abs(o[k]) > halfExtents[k]) return false;
      continue;
    }
    btScalar ta = (-halfExtents[k] - o[k]) / d[k], tb = (halfExtents[k] - o[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    // The ray is inside once it has passed the last entry face, so the largest entry wins and its
    // axis gives the normal. From x = -5 to 5 with half extent 1: ta = 0.4, tb = 0.6, the hit is
    // at 0.4.
    if (ta > enter) {
      enter = ta;
      axis = k;
    }
    exit = std::min(exit, tb);
    if (enter > exit) return false;
  }
  // No axis means a ray of zero length. A negative entry means the start is inside or past the
  // box, and above 1 the box lies beyond the end.
  if (axis < 0 || enter < 0 || enter > 1) return false;
  btVector3 n(0, 0, 0);
  // The face that was entered looks against the ray: moving towards +x gives the normal -x.
  n[axis] = d[axis] > 0 ? -1 : 1;
  fraction = enter;
  normal = box.getBasis() * n;
  return true;
}

// A ray against a sphere: the entry fraction and the outward normal there. A ray that starts
// inside the sphere does not hit it, as with boxes.
bool RaySphere(const btVector3& centre, btScalar radius, const btVector3& from, const btVector3& to,
               btScalar& fraction, btVector3& normal) {
  const btVector3 d = to - from, m = from - centre;
  const btScalar a = d.length2(), b = m.dot(d), c = m.length2() - radius * radius;
  if (c <= 0 || b > 0 || a <= 0) return false;  // inside, or heading away
  // Solves a t² + 2 b t + c = 0, with the factor 2 cancelled out. From x = -5 to 5 at a unit
  // sphere in the origin: a = 100, b = -50, c = 24, disc = 100, so t = (50 - 10) / 100 = 0.4.
  const btScalar disc = b * b - a * c;
  if (disc < 0) return false;
  const btScalar t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return false;
  fraction = t;
  normal = (m + d * t) / radius;
  return true;
}

// Guards RayAnalytic, whose casts are valid only for these two shape types.
bool Analytic(const btCollisionShape& shape) {
  const int type = shape.getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
}

// An empty compound passes as well; CastRay then loops over no children and reports no hit.
bool OnlyBoxesAndSpheres(const btCompoundShape& compound) {
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    if (!Analytic(*compound.getChildShape(i))) return false;
  return true;
}

// A box or a sphere placed at t, in closed form.
bool RayAnalytic(const btCollisionShape& shape, const btTransform& t, const btVector3& from,
                 const btVector3& to, btScalar& fraction, btVector3& normal) {
  // Anything that is not a box is cast to a sphere, so callers check Analytic first. The extents
  // include the margin because Bullet stores a box shrunk by it.
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE)
    return RayBox(t, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), from, to,
                  fraction, normal);
  return RaySphere(t.getOrigin(), static_cast<const btSphereShape&>(shape).getRadius(), from, to,
                   fraction, normal);
}

// Normalises the direction and cuts the length; unit and length are written only on success.
bool Direction(const Vec3& direction, float maxDistance, Vec3& unit, float& length) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN fails as well as zero: every comparison with NaN is
  // false.
  if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
  unit = direction / len;
  length = std::min(maxDistance, kLongestRay);
  return true;
}

}  // namespace

RaycastHit WorldImpl::MakeHit(ColliderEntry& e, const btVector3& point, const btVector3& normal,
                              float distance) const {
  RaycastHit hit;
  hit.point = FromBt(point);
  const btScalar len = normal.length();
  // A zero normal cannot be normalised, so up stands in and callers still get a unit vector.
  hit.normal = len > 0 ? FromBt(normal / len) : Vec3(0, 1, 0);
  hit.distance = distance;
  hit.collider = e.collider;
  hit.rigidbody = e.body ? e.body->rb : nullptr;
  return hit;
}

// Walks the grid along the segment and reports hits to cb. filterPtr must point to a Filter, as it
// is cast back unchecked, and should carry the same rules as the callback's own copy.
void WorldImpl::CastRay(const btVector3& from, const btVector3& to,
                        btCollisionWorld::RayResultCallback& cb, const void* filterPtr) const {
  const Filter& filter = *static_cast<const Filter*>(filterPtr);
  const btTransform fromT(btQuaternion::getIdentity(), from);
  const btTransform toT(btQuaternion::getIdentity(), to);
  const unsigned lists = GridLists(filter.triggers);
  grid_.VisitSegment(from, to, filter.mask, lists, [&](Actor& a, const GridSlot& slot) -> float {
    // The cell walk may offer actors the ray misses, so their bounds are tested first, only as far
    // as the nearest hit so far.
    if (!filter.Admits(&a) || !SegmentMeetsBox(from, to, slot.lo, slot.hi, cb.m_closestHitFraction))
      return cb.m_closestHitFraction;
    const btCollisionShape* shape = a.object->getCollisionShape();
    const btTransform& t = a.object->getWorldTransform();
    if (Analytic(*shape)) {
      btScalar f;
      btVector3 n;
      if (RayAnalytic(*shape, t, from, to, f, n) && f < cb.m_closestHitFraction) {
        // No shape info, so the callback resolves the collider with child -1. The normal is
        // already in world space, hence the true.
        btCollisionWorld::LocalRayResult r(a.object, nullptr, n, f);
        cb.addSingleResult(r, true);
      }
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
               OnlyBoxesAndSpheres(*static_cast<const btCompoundShape*>(shape))) {
      // A body made of boxes and spheres (a car on its feet, a crate) is hit part by part in
      // closed form, as a placed box is: the general convex cast costs several times as much.
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        btScalar f;
        btVector3 n;
        // The child's pose is relative to the body, so it is multiplied onto the body's pose.
        if (RayAnalytic(*compound->getChildShape(i), t * compound->getChildTransform(i), from, to,
                        f, n) &&
            f < cb.m_closestHitFraction) {
          // Filled in as Bullet does for compound children, so that ChildOf reads the same index
          // from either path.
          btCollisionWorld::LocalShapeInfo child;
          child.m_shapePart = -1;
          child.m_triangleIndex = i;
          btCollisionWorld::LocalRayResult r(a.object, &child, n, f);
          cb.addSingleResult(r, true);
        }
      }
    } else {
      btCollisionWorld::rayTestSingle(fromT, toT, a.object, shape, t, cb);
    }
    // Hands the grid the current bound after each actor; while collecting all hits it stays 1.
    return cb.m_closestHitFraction;
  });
}

std::optional<RaycastHit> WorldImpl::Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance, LayerMask mask,
                                             bool hitTriggers) const {
  Vec3 unit;
  float length;
  if (!Direction(direction, maxDistance, unit, length)) return std::nullopt;
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  const Filter filter{mask, hitTriggers};
  RayCallback cb(*this, filter, false);
  CastRay(from, to, cb, &filter);
  if (!cb.best.entry) return std::nullopt;
  const btScalar f = cb.best.fraction;
  // The direction has unit length, so the fraction scales straight to a distance: 0.25 of a 20
  // unit ray is 5.
  return MakeHit(*cb.best.entry, from.lerp(to, f), cb.best.normal, f * length);
}

std::vector<RaycastHit> WorldImpl::RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance, LayerMask mask,
                                              bool hitTriggers) const {
  std::vector<RaycastHit> out;
  Vec3 unit;
  float length;
  if (!Direction(direction, maxDistance, unit, length)) return out;
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  const Filter filter{mask, hitTriggers};
  RayCallback cb(*this, filter, true);
  CastRay(from, to, cb, &filter);
  // Sorting must come before the duplicates are dropped: a mesh hit at 0.2 and 0.6 then keeps 0.2.
  std::sort(cb.hits.begin(), cb.hits.end(),
            [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  std::unordered_set<const ColliderEntry*> seen;
  for (const auto& h : cb.hits)
    if (seen.insert(h.entry).second)
      out.push_back(MakeHit(*h.entry, from.lerp(to, h.fraction), h.normal, h.fraction * length));
  return out;
}

std::optional<RaycastHit> WorldImpl::SphereCast(const Vec3& origin, float radius,
                                                const Vec3& direction, float maxDistance,
                                                LayerMask mask, bool hitTriggers) const {
  Vec3 unit;
  float length;
  if (!(radius > 0) || !Direction(direction, maxDistance, unit, length)) return std::nullopt;
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
  SweepCallback cb(*this, {mask, hitTriggers});
  world_->convexSweepTest(&sphere, from, to, cb);
  if (detachedCount_ > 0) {
    // Bodies out of the dynamics are not in Bullet's broadphase: the grid finds them.
    btVector3 lo = from.getOrigin(), hi = from.getOrigin();
    // Bounds of the whole sweep: from x = 0 to 10 with radius 1 they run from -1 to 11.
    lo.setMin(to.getOrigin());
    hi.setMax(to.getOrigin());
    lo -= btVector3(radius, radius, radius);
    hi += btVector3(radius, radius, radius);
    // All layers are asked for, since a body's parts may differ in layer; the callback checks the
    // collider that is hit.
    grid_.VisitBox(lo, hi, ~0u, kBodiesOnly, [&](Actor& a, const GridSlot& slot) {
      if (!a.body || !a.body->detached || !slot.Meets(lo, hi) || !cb.filter.Admits(&a)) return;
      // This direct test does not ask needsCollision, which is why Admits is called above.
      btCollisionWorld::objectQuerySingle(&sphere, from, to, a.object,
                                          a.object->getCollisionShape(),
                                          a.object->getWorldTransform(), cb, 0);
    });
  }
  if (!cb.entry) return std::nullopt;
  // The distance is how far the sphere's centre travelled, not how far the contact point is from
  // the origin.
  return MakeHit(*cb.entry, cb.point, cb.normal, cb.m_closestHitFraction * length);
}

std::vector<Collider*> WorldImpl::OverlapSphere(const Vec3& centre, float radius, LayerMask mask,
                                                bool hitTriggers, bool firstOnly) const {
  if (!(radius > 0)) return {};
  btSphereShape sphere(radius);
  // The probe is never added to the world; it only lends its shape and pose to the contact tests.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  OverlapCallback cb(*this, {mask, hitTriggers}, probe);
  world_->contactTest(&probe, cb);
  if (detachedCount_ > 0) {
    const btVector3 r(radius, radius, radius);
    const btVector3 lo = ToBt(centre) - r, hi = ToBt(centre) + r;
    grid_.VisitBox(lo, hi, ~0u, kBodiesOnly, [&](Actor& a, const GridSlot& slot) {
      if (!a.body || !a.body->detached || !slot.Meets(lo, hi) || !cb.filter.Admits(&a)) return;
      world_->contactPairTest(&probe, a.object, cb);
    });
  }
  // Trimmed after the full search: what stays is the first collider found, not the nearest.
  if (firstOnly && cb.found.size() > 1) cb.found.erase(cb.found.begin() + 1, cb.found.end());
  // A member of a local is not moved implicitly; without std::move the vector would be copied.
  return std::move(cb.found);
}

// Compares bounds only, so it can answer true for a shape whose box reaches in while its surface
// does not.
bool WorldImpl::AnyBoundsInBox(const Vec3& lo, const Vec3& hi, LayerMask mask, bool hitTriggers,
                               const RigidBody* ignore) const {
  const Filter filter{mask, hitTriggers};
  // Sorted per axis, so the two corners may be given in any order.
  const btVector3 boxLo = ToBt(glm::min(lo, hi)), boxHi = ToBt(glm::max(lo, hi));
  const unsigned lists = GridLists(hitTriggers);
  bool any = false;
  grid_.VisitBox(boxLo, boxHi, mask, lists, [&](Actor& a, const GridSlot& slot) {
    if (any || !slot.Meets(boxLo, boxHi) || !filter.Holds(a)) return;
    // Only the ignored body's main object is passed over; its triggers are separate actors and
    // still count when triggers are hit.
    if (ignore && a.body && a.body->rb == ignore && a.kind == Actor::Kind::Body) return;
    any = true;
  });
  return any;
}

bool WorldImpl::AnyTaggedInSphere(const Vec3& centre, float radius, std::string_view tag,
                                  LayerMask mask, bool hitTriggers) const {
  if (!(radius > 0)) return false;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  // The tag travels in the filter, so it is checked again on the collider actually touched: a
  // tagged part elsewhere on the same body is not enough.
  OverlapCallback cb(*this, {mask, hitTriggers, tag}, probe);
  // The grid holds every collision object, in the dynamics or not, with Bullet's bounds.
  const btVector3 r(radius, radius, radius);
  const btVector3 lo = ToBt(centre) - r, hi = ToBt(centre) + r;
  const unsigned lists = GridLists(hitTriggers);
  grid_.VisitBox(lo, hi, mask, lists, [&](Actor& a, const GridSlot& slot) {
    // Once something is found the remaining visits return at once. Holds spares the exact contact
    // test for actors with no fitting collider.
    if (!cb.found.empty() || !slot.Meets(lo, hi) || !cb.filter.Holds(a)) return;
    world_->contactPairTest(&probe, a.object, cb);
  });
  return !cb.found.empty();
}

}  // namespace engine::physics_detail
