// Trigger and contact pairs: which collider pairs overlap or touch after a step, and the
// callbacks for the pairs that began (OnTriggerEnter, OnCollisionEnter) or ended
// (OnTriggerExit), delivered to every component of both objects.
#include <algorithm>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

// What the manifolds of one step say about one collider pair, seen from its `a` side.
struct Found {
  bool trigger = false;
  bool penetrating = false;
  std::vector<ContactPoint> contacts;
  Vec3 relativeVelocity{0, 0, 0};
};

struct Event {
  enum class Type { TriggerExit, TriggerEnter, Collision };
  Type type;
  std::uint64_t orderA, orderB;
  Ref<Collider> a, b;
  Ref<Object> bodyObjectA, bodyObjectB;
  std::vector<ContactPoint> contacts;  // seen from a
  Vec3 relativeVelocity{0, 0, 0};      // of b relative to a
};

// The components a callback for this collider goes to: its object's, then those of its
// body's object when the collider sits below its body.
std::vector<Ref<Component>> TargetsOf(const Collider& c, const Ref<Object>& bodyObject) {
  std::vector<Ref<Component>> out;
  for (const auto& comp : c.object().components()) out.emplace_back(comp.get());
  if (Object* o = bodyObject.get(); o && o != &c.object())
    for (const auto& comp : o->components()) out.emplace_back(comp.get());
  return out;
}

// The object of the body a collider belongs to, when that is not its own object.
Ref<Object> BodyObjectOf(const ColliderEntry& e) {
  if (!e.body || e.body->object == e.object) return {};
  return Ref<Object>(e.body->object);
}

void DeliverTrigger(Engine& engine, bool enter, const std::vector<Ref<Component>>& targets,
                    const Ref<Collider>& other) {
  const char* name = enter ? "OnTriggerEnter" : "OnTriggerExit";
  for (const Ref<Component>& t : targets) {
    Component* c = t.get();
    if (!c) continue;
    Collider* o = other.get();
    if (!o) return;
    engine.Call(*c, name, [&] {
      if (enter)
        c->OnTriggerEnter(*o);
      else
        c->OnTriggerExit(*o);
    });
  }
}

void DeliverCollision(Engine& engine, const std::vector<Ref<Component>>& targets,
                      const Ref<Collider>& other, const std::vector<ContactPoint>& contacts,
                      const Vec3& relativeVelocity) {
  for (const Ref<Component>& t : targets) {
    Component* c = t.get();
    if (!c) continue;
    Collider* o = other.get();
    if (!o) return;
    Collision col;
    col.gameObject = Ref<Object>(&o->object());
    col.collider = o;
    col.contacts = contacts;
    col.relativeVelocity = relativeVelocity;
    engine.Call(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(col); });
  }
}

// Steps between two looks at the triggers around a body out of the dynamics that moved, and
// one that stands (a trigger may come to it).
constexpr std::int64_t kRecheckMoving = 3, kRecheckStanding = 10;

// A solid collider of a body out of the dynamics, whose trigger pairs the body keeps itself.
bool DetachedSolid(const ColliderEntry& e) {
  return e.body && e.body->detached && !e.ownObject;
}

std::vector<ContactPoint> Flipped(std::vector<ContactPoint> contacts) {
  for (ContactPoint& p : contacts) p.normal = -p.normal;
  return contacts;
}

}  // namespace

void WorldImpl::DetectPairs(Engine& engine) {
  std::unordered_map<PairKey, Found, PairKeyHash> found;
  found.reserve(triggerPairs_.size() + contactPairs_.size() + 16);  // no rehashing as it fills
  auto velocityAt = [](const ColliderEntry& e, const btVector3& p) {
    if (!e.body) return btVector3(0, 0, 0);
    const BodyEntry& b = *e.body;
    return b.preLinear + b.preAngular.cross(p - b.preCom);
  };

  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!ActorOf(o0) || !ActorOf(o1)) continue;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderEntry* c0 = ResolveCollider(o0, pt.m_index0);
      ColliderEntry* c1 = ResolveCollider(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const PairKey key = MakePair(c0, c1);
      const bool aIs0 = key.a == c0;
      Found& f = found[key];
      f.trigger = c0->collider->isTrigger() || c1->collider->isTrigger();
      if (pt.getDistance() <= 0) f.penetrating = true;
      if (f.trigger) continue;
      const btVector3 p = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      // Bullet's normal points from object 1 to object 0; each side is told the normal
      // pointing towards itself.
      const btVector3 n = aIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      if (f.contacts.empty())
        f.relativeVelocity = FromBt(velocityAt(*key.b, p) - velocityAt(*key.a, p));
      f.contacts.push_back({FromBt(p), FromBt(n), pt.getDistance()});
    }
  }

  std::vector<Event> events;
  auto makeEvent = [](Event::Type type, const PairKey& k, Ref<Object> bodyA, Ref<Object> bodyB) {
    Event e{type,
            k.a->order,
            k.b->order,
            Ref<Collider>(k.a->collider),
            Ref<Collider>(k.b->collider),
            std::move(bodyA),
            std::move(bodyB),
            {},
            {}};
    return e;
  };
  for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
    // The pairs of a body out of the dynamics change only when it is looked at again, below.
    if (detachedCount_ > 0 && (DetachedSolid(*it->first.a) || DetachedSolid(*it->first.b))) {
      ++it;
      continue;
    }
    auto f = found.find(it->first);
    if (f == found.end() || !f->second.trigger) {
      events.push_back(makeEvent(Event::Type::TriggerExit, it->first, it->second.bodyObjectA,
                                 it->second.bodyObjectB));
      it = triggerPairs_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = contactPairs_.begin(); it != contactPairs_.end();) {
    auto f = found.find(*it);
    if (f == found.end() || f->second.trigger)
      it = contactPairs_.erase(it);
    else
      ++it;
  }
  for (auto& [key, f] : found) {
    if (!f.penetrating) continue;  // near, not yet touching
    if (f.trigger) {
      TriggerPair pair{BodyObjectOf(*key.a), BodyObjectOf(*key.b)};
      if (triggerPairs_.emplace(key, pair).second)
        events.push_back(makeEvent(Event::Type::TriggerEnter, key, std::move(pair.bodyObjectA),
                                   std::move(pair.bodyObjectB)));
    } else if (contactPairs_.insert(key).second) {
      Event e = makeEvent(Event::Type::Collision, key, BodyObjectOf(*key.a), BodyObjectOf(*key.b));
      e.contacts = std::move(f.contacts);
      e.relativeVelocity = f.relativeVelocity;
      events.push_back(std::move(e));
    }
  }
  // Bodies out of the dynamics have no manifolds: the triggers they overlap are asked again
  // when they moved and every few steps while they stand (for a trigger that came to them),
  // and the pairs that ended and began since are told.
  if (detachedCount_ > 0) {
    for (BodyEntry* b : bodies_) {
      if (!b->detached) continue;
      // A box moving on does not skip a trigger it will be in for many steps: a few steps late
      // is as good, and the bodies take turns.
      const std::int64_t turn = steps_ + static_cast<std::int64_t>(b->index);
      if (!b->overlapsUnknown &&
          !(b->overlapsStale ? turn % kRecheckMoving == 0 : turn % kRecheckStanding == 0))
        continue;
      const std::vector<PairKey> before = std::move(b->overlaps);
      FindDetachedOverlaps(*b);
      const auto has = [](const std::vector<PairKey>& v, const PairKey& k) {
        return std::find(v.begin(), v.end(), k) != v.end();
      };
      for (const PairKey& key : before) {
        if (has(b->overlaps, key)) continue;
        const auto it = triggerPairs_.find(key);
        if (it == triggerPairs_.end()) continue;
        events.push_back(makeEvent(Event::Type::TriggerExit, key, it->second.bodyObjectA,
                                   it->second.bodyObjectB));
        triggerPairs_.erase(it);
      }
      for (const PairKey& key : b->overlaps) {
        if (triggerPairs_.contains(key)) continue;  // still in it: nothing to tell
        TriggerPair pair{BodyObjectOf(*key.a), BodyObjectOf(*key.b)};
        triggerPairs_.emplace(key, pair);
        events.push_back(makeEvent(Event::Type::TriggerEnter, key, std::move(pair.bodyObjectA),
                                   std::move(pair.bodyObjectB)));
      }
    }
  }

  if (events.empty()) return;
  std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
    if (x.type != y.type) return x.type < y.type;
    if (x.orderA != y.orderA) return x.orderA < y.orderA;
    return x.orderB < y.orderB;
  });

  // Callbacks may add, remove, enable and disable anything; each event checks that both
  // colliders are still there (and, for an enter, that the pair still stands).
  auto stillPaired = [](const Event& e, const auto& set) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b || !a->entry_ || !b->entry_) return false;
    return set.contains(MakePair(a->entry_, b->entry_));
  };
  for (const Event& e : events) {
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& self = side == 0 ? e.a : e.b;
      const Ref<Collider>& other = side == 0 ? e.b : e.a;
      const Ref<Object>& bodyObject = side == 0 ? e.bodyObjectA : e.bodyObjectB;
      if (!self || !other) break;
      switch (e.type) {
        case Event::Type::TriggerExit:
          DeliverTrigger(engine, false, TargetsOf(*self, bodyObject), other);
          break;
        case Event::Type::TriggerEnter:
          if (!stillPaired(e, triggerPairs_)) break;
          DeliverTrigger(engine, true, TargetsOf(*self, bodyObject), other);
          break;
        case Event::Type::Collision:
          if (!stillPaired(e, contactPairs_)) break;
          DeliverCollision(engine, TargetsOf(*self, bodyObject), other,
                           side == 0 ? e.contacts : Flipped(e.contacts),
                           side == 0 ? e.relativeVelocity : -e.relativeVelocity);
          break;
      }
    }
  }
}

void WorldImpl::DropPairs(ColliderEntry& gone, bool notify) {
  struct Other {
    Ref<Collider> collider;
    Ref<Object> bodyObject, goneBodyObject;
  };
  std::vector<Other> others;
  for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
    const PairKey& k = it->first;
    if (k.a == &gone || k.b == &gone) {
      const bool goneIsA = k.a == &gone;
      others.push_back({Ref<Collider>((goneIsA ? k.b : k.a)->collider),
                        goneIsA ? it->second.bodyObjectB : it->second.bodyObjectA,
                        goneIsA ? it->second.bodyObjectA : it->second.bodyObjectB});
      it = triggerPairs_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(contactPairs_, [&](const PairKey& k) { return k.a == &gone || k.b == &gone; });
  if (detachedCount_ > 0)
    for (BodyEntry* b : bodies_)
      if (b->detached)
        std::erase_if(b->overlaps, [&](const PairKey& k) { return k.a == &gone || k.b == &gone; });
  if (others.empty() || !notify) return;
  Engine& engine = gone.collider->engine();
  // A scene being torn down (or the engine shutting down) tells nobody: the other side is
  // going too, and game code would react to leaving zones that are merely unloading.
  if (tearingDown || engine.quitting()) return;
  const Ref<Collider> self(gone.collider);
  for (const Other& other : others) {
    if (!other.collider || !self) continue;
    DeliverTrigger(engine, false, TargetsOf(*other.collider, other.bodyObject), self);
    if (!self) continue;
    DeliverTrigger(engine, false, TargetsOf(*self, other.goneBodyObject), other.collider);
  }
}

}  // namespace engine::physics_detail
