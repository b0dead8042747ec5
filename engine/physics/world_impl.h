#pragma once
// The Bullet side of the physics world: what each collider, body and joint became in the
// Bullet world, and the bookkeeping of trigger and contact pairs between steps. Internal to
// the physics module.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/collision.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/query_grid.h"

namespace engine {
class Collider;
class Engine;
class Joint;
class Object;
class RigidBody;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

struct BodyEntry;
struct ColliderEntry;
struct JointEntry;
class WorldImpl;

// One collision object in the Bullet world; its user pointer points here.
struct Actor {
  enum class Kind { Static, Trigger, Body };
  Kind kind = Kind::Static;
  btCollisionObject* object = nullptr;
  ColliderEntry* collider = nullptr;  // Static and Trigger: the one collider it holds
  BodyEntry* body = nullptr;          // Body; a Trigger that moves with a body
  int layer = 0;                      // the layer the collision matrix looks at
  GridSlot grid;                      // its bounds in the ray grid

  bool moves() const { return body != nullptr; }
};

struct ColliderEntry : TransformWatcher {
  Collider* collider = nullptr;
  Transform* transform = nullptr;
  Object* object = nullptr;
  std::uint64_t order = 0;  // registration order: events are delivered in it

  // The shape at the object's world scale, and what it was built from.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  Vec3 builtScale{1, 1, 1};
  float volume = 0;  // share of a body's mass

  // Where it lives: its own collision object (static collider or trigger), or a child of
  // its body's compound shape (a solid collider of a body).
  BodyEntry* body = nullptr;
  int childIndex = -1;
  std::unique_ptr<btCollisionObject> ownObject;
  Actor ownActor;
  std::size_t placedIndex = static_cast<std::size_t>(-1);  // in WorldImpl::placed_

  unsigned version = 0;  // of the transform when it was last placed
  int layer = 0;         // of the object when it was last placed
  // While it has its own collision object its transform tells it of moves and layer
  // changes, and it queues itself for the next step's sync.
  WorldImpl* world = nullptr;
  bool queued = false;  // in WorldImpl::movedPlaced_
  void TransformChanged(Transform& t) override;

  bool solid() const { return body != nullptr && !ownObject; }
  Actor* actor() { return ownObject ? &ownActor : nullptr; }
};

// A pair of colliders, the one registered first in `a`.
struct PairKey {
  ColliderEntry* a = nullptr;
  ColliderEntry* b = nullptr;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const {
    return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b);
  }
};
PairKey MakePair(ColliderEntry* x, ColliderEntry* y);

struct BodyEntry {
  RigidBody* rb = nullptr;
  Transform* transform = nullptr;
  Object* object = nullptr;
  std::size_t index = 0;  // in WorldImpl::bodies_

  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btDefaultMotionState> motion;  // kinematic bodies only
  std::unique_ptr<btRigidBody> body;
  Actor actor;
  bool inBullet = false;
  bool kinematic = false;
  // Out of the dynamics (RigidBody::SetSimulated(false)): never in Bullet, only in the ray
  // grid, following its transform. The triggers it overlaps are worked out by the world
  // itself, again whenever it moved.
  bool detached = false;
  bool overlapsStale = true;      // moved since the last test
  bool overlapsUnknown = true;    // never tested where it is now: tested at the next step
  std::vector<PairKey> overlaps;  // (a solid of this body, a trigger), from the last test

  std::vector<ColliderEntry*> solids;  // compound children, by child index
  std::vector<ColliderEntry*> triggers;
  std::vector<JointEntry*> joints;

  Vec3 com{0, 0, 0};  // centre of mass in the body's local (unscaled) frame
  unsigned version = 0;
  int layer = 0;
  std::optional<Vec3> movePosition;
  std::optional<Quat> moveRotation;
  // Velocities at the start of the step, for the relative velocity of new contacts.
  btVector3 preLinear{0, 0, 0};
  btVector3 preAngular{0, 0, 0};
  btVector3 preCom{0, 0, 0};
};

struct JointEntry {
  Joint* joint = nullptr;
  std::size_t index = 0;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyEntry* a = nullptr;
  BodyEntry* b = nullptr;  // null: joined to the world
  bool reported = false;   // the missing-body warning was logged
  bool hadBody = false;    // was joined to a connected body (gone now if that is null)
};

class WorldImpl;

// Decides which pairs of collision objects Bullet considers at all: the layer matrix, the
// rule that events need a body on one side, and nothing between parts of one body.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const WorldImpl& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const WorldImpl& world_;
};

class WorldImpl {
 public:
  WorldImpl();
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  // ---- registration (world_registry.cpp) --------------------------------------------
  void AddCollider(Collider& c);
  // With notify false nobody is told (a collider destroyed without being disabled).
  void RemoveCollider(Collider& c, bool notify = true);
  // The collider's shape, centre, trigger flag or material changed.
  void ColliderChanged(Collider& c);
  void AddBody(RigidBody& rb);
  void RemoveBody(RigidBody& rb);
  void SetGravity(const Vec3& g);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);
  void JointChanged(Joint& j);

  // ---- bodies (world_bodies.cpp) -------------------------------------------------------
  void ApplyBodySettings(BodyEntry& b);
  void ApplyMassProperties(BodyEntry& b);
  void RebuildCompound(BodyEntry& b);
  void TeleportBody(BodyEntry& b);
  // Takes the body out of the dynamics or puts it back (world_detached.cpp).
  void SetSimulated(BodyEntry& b, bool on);
  btTransform BodyTransformFromObject(const BodyEntry& b) const;
  // World pose of the body's object from the Bullet pose.
  void ObjectPose(const BodyEntry& b, Vec3& position, Quat& rotation) const;
  void AddForce(BodyEntry& b, const Vec3& force, ForceMode mode);
  void AddTorque(BodyEntry& b, const Vec3& torque, ForceMode mode);
  void AddForceAtPosition(BodyEntry& b, const Vec3& force, const Vec3& point, ForceMode mode);

  // ---- stepping (world_step.cpp) -----------------------------------------------------
  void Step(Engine& engine, float dt);
  void SyncTransforms();

  // ---- contacts and events (world_contacts.cpp) --------------------------------------
  void DetectPairs(Engine& engine);
  // Forgets every pair of a collider leaving the world, with OnTriggerExit to both sides.
  void DropPairs(ColliderEntry& e, bool notify);
  // The triggers a body out of the dynamics overlaps, found through the ray grid and tested
  // shape against shape (world_detached.cpp).
  void FindDetachedOverlaps(BodyEntry& b);

  // ---- joints (world_joints.cpp) -----------------------------------------------------
  void TryConnect(JointEntry& j);
  void Disconnect(JointEntry& j);
  void DisconnectJointsOf(BodyEntry& b);
  void ReconnectJointsOf(BodyEntry& b);
  void RetryPendingJoints();

  // ---- queries (world_queries.cpp) ---------------------------------------------------
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    LayerMask mask, bool hitTriggers) const;
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     LayerMask mask, bool hitTriggers) const;
  std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                       float maxDistance, LayerMask mask, bool hitTriggers) const;
  std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, LayerMask mask,
                                       bool hitTriggers, bool firstOnly) const;
  // Whether a collider of an object tagged `tag` overlaps the sphere: through the ray grid,
  // testing only the actors that hold such a collider.
  bool AnyTaggedInSphere(const Vec3& centre, float radius, std::string_view tag, LayerMask mask,
                         bool hitTriggers) const;
  bool AnyBoundsInBox(const Vec3& lo, const Vec3& hi, LayerMask mask, bool hitTriggers,
                      const RigidBody* ignore) const;
  // Runs a ray through the grid into a Bullet ray callback; filter is the query's own.
  void CastRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb,
               const void* filter) const;
  // The collider a query or contact reached: the actor's own, or the compound child.
  ColliderEntry* ResolveCollider(const btCollisionObject* object, int childIndex) const;
  RaycastHit MakeHit(ColliderEntry& e, const btVector3& point, const btVector3& normal,
                     float distance) const;

  // ---- shared state ------------------------------------------------------------------
  bool LayersCollide(int a, int b) const { return (layerMatrix_[a & 31] >> (b & 31)) & 1u; }
  void SetLayersCollide(int a, int b, bool collide);
  void RefilterAll();
  // Whether two actors may interact at all (the rules of PairFilter).
  bool ActorsInteract(const Actor& x, const Actor& y) const;
  static Actor* ActorOf(const btCollisionObject* o) {
    return static_cast<Actor*>(o->getUserPointer());
  }

  btDiscreteDynamicsWorld& world() { return *world_; }
  const btDiscreteDynamicsWorld& world() const { return *world_; }
  std::size_t bodyCount() const { return bodies_.size(); }
  std::size_t colliderCount() const { return colliders_.size(); }
  void QueueMoved(ColliderEntry& e) {
    if (!e.queued) {
      e.queued = true;
      movedPlaced_.push_back(&e);
    }
  }
  std::int64_t stepCount() const { return steps_; }
  float lastStep() const { return lastDt_; }

  bool queriesHitTriggers = true;
  // Set while a scene is torn down: leaving colliders send no trigger exits then.
  bool tearingDown = false;

 private:
  friend class PairFilter;

  ColliderEntry* EntryOf(const Collider& c) const;
  BodyEntry* EntryOf(const RigidBody& rb) const;
  // The nearest body in the world on the collider's object or above it.
  BodyEntry* HomeBodyOf(const Collider& c, const BodyEntry* skip = nullptr) const;
  void BuildShape(ColliderEntry& e);
  void Attach(ColliderEntry& e, BodyEntry* home);
  void Detach(ColliderEntry& e);
  void Rehome(ColliderEntry& e, const BodyEntry* skip = nullptr);
  void PlaceOwnObject(ColliderEntry& e);
  void AddToBullet(BodyEntry& b);
  void RemoveFromBullet(BodyEntry& b);
  void AddOwnObjectToBullet(ColliderEntry& e);
  void WakeBodiesNear(const btCollisionObject& o);
  // Puts the actor's current bounds into the ray grid.
  void GridUpdate(Actor& a);
  void ComputeCentreOfMass(BodyEntry& b);
  btTransform ChildTransform(const BodyEntry& b, const ColliderEntry& e) const;
  void SyncPlaced();
  void SyncBodies();
  void WriteBack();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  // A sphere against a box in closed form (wheels and feet on flat ground, a ball on a
  // crate): the default configuration takes the general convex test for it, which costs
  // many times as much. Declared before the dispatcher, which keeps pointers to them.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_;
  btSphereBoxCollisionAlgorithm::CreateFunc boxSphere_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PairFilter> filter_;
  QueryGrid grid_;

  std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders_;
  std::unordered_map<const RigidBody*, std::unique_ptr<BodyEntry>> bodyByComponent_;
  std::vector<BodyEntry*> bodies_;
  std::size_t detachedCount_ = 0;            // bodies out of the dynamics
  std::vector<ColliderEntry*> placed_;       // colliders with their own collision object
  std::vector<ColliderEntry*> movedPlaced_;  // of those, the ones told of a change since
  std::unordered_map<const Joint*, std::unique_ptr<JointEntry>> joints_;
  std::uint64_t nextOrder_ = 1;

  std::uint32_t layerMatrix_[32];

  // Pairs overlapping (triggers) or touching (solid contacts) after the last step. A
  // trigger pair remembers the body objects its enter went to, so that its exit reaches
  // them too even when a body has left first.
  struct TriggerPair {
    Ref<Object> bodyObjectA, bodyObjectB;
  };
  std::unordered_map<PairKey, TriggerPair, PairKeyHash> triggerPairs_;
  std::unordered_set<PairKey, PairKeyHash> contactPairs_;

  std::int64_t steps_ = 0;

  float lastDt_ = 0.02f;
};

}  // namespace engine::physics_detail
