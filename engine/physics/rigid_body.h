#pragma once
// A rigid body: puts its object (and the colliders on it and below it that have no nearer
// body) under the control of the physics world. A dynamic body is moved by the world and
// its pose is written back to its transform after every physics step; a kinematic body
// follows its transform (or MovePosition/MoveRotation) and pushes dynamic bodies without
// being pushed. Moving the transform of a dynamic body teleports it.
//
// The layer collision matrix sees all solid colliders of a body on the layer of the body's
// object; queries and callbacks see each collider on its own object's layer.
//
// Units: metres, kilograms, seconds; angular values in radians per second; all vectors in
// world space unless a name says "relative" or "local".
//
// Template fields: "mass", "drag", "angularDrag", "useGravity", "isKinematic",
// "constraints" (the RigidbodyConstraints bits), "automaticCenterOfMass", "centerOfMass",
// "sleepThreshold".
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld;

namespace physics_detail {
struct BodyEntry;
class WorldImpl;
}  // namespace physics_detail

class RigidBody : public Component {
 public:
  ~RigidBody() override;

  // Mass in kg (kept above zero).
  float mass() const { return mass_; }
  void SetMass(float kg);
  // Linear and angular drag: the velocity shrinks by about drag × dt of itself per step.
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool on);

  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  bool freezeRotation() const;
  // Freezes or frees all three rotation axes (position constraints stay as they are).
  void SetFreezeRotation(bool on);

  // Velocities of the body (of its centre of mass). Writing one wakes the body.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);

  // Centre of mass relative to the object's origin, in the object's local axes (unscaled).
  // Computed from the colliders unless set; ResetCenterOfMass goes back to computing it.
  Vec3 centerOfMass() const;
  void SetCenterOfMass(const Vec3& local);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  // Principal moments of inertia (kg·m²) about the local axes through the centre of mass.
  // Computed from the colliders' bounds unless set.
  Vec3 inertiaTensor() const;
  void SetInertiaTensor(const Vec3& diagonal);
  void ResetInertiaTensor();

  // Pose of the body's object (not of its centre of mass).
  Vec3 position() const;
  Quat rotation() const;
  // Teleports the body (and its transform) at once.
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  // Moves a kinematic body to this pose during the next step, so that what it pushes gets
  // the matching velocity; on a dynamic body the same as a teleport.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  // Forces and torques. Force and Acceleration act during the next physics step (call them
  // from FixedUpdate or a pre-step hook); Impulse and VelocityChange change the velocity at
  // once. Ignored while the body is kinematic, not simulated or not in the world.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  // A force at a world point: the force plus the torque it makes about the centre of mass.
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);

  // Velocity of a world point moving with the body; of a point in local space.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;
  Vec3 GetRelativePointVelocity(const Vec3& localPoint) const;

  // Sleeping: a body that rests for a while stops being simulated until something touches
  // it, a force or velocity is applied, or WakeUp is called.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  // Speed (m/s, and rad/s for turning) below which a resting body may fall asleep.
  float sleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float speed);

  // True while the body is part of the physics world.
  bool inWorld() const { return entry_ != nullptr; }

  // A body that is not simulated leaves the dynamics but stays in the world: no gravity, no
  // contacts, nothing pushes it and it pushes nothing, and its joints let go until it is
  // simulated again. It follows its transform, like a kinematic body, keeps the velocities
  // it is given (for when it is simulated again), and rays, sphere casts and overlap queries
  // still find its colliders, which still enter and leave triggers. It costs a small part of
  // a simulated body: for many movers far from anything they could touch (a city's traffic
  // beyond the player's reach), moved by their own code.
  bool isSimulated() const { return simulated_; }
  void SetSimulated(bool on);

  template <class F>
  static void Reflect(F& f) {
    f.Field("mass", &RigidBody::mass_);
    f.Field("drag", &RigidBody::drag_);
    f.Field("angularDrag", &RigidBody::angularDrag_);
    f.Field("useGravity", &RigidBody::useGravity_);
    f.Field("isKinematic", &RigidBody::isKinematic_);
    f.Field("constraints", &RigidBody::constraints_);
    f.Field("automaticCenterOfMass", &RigidBody::automaticCenterOfMass_);
    f.Field("centerOfMass", &RigidBody::centerOfMass_);
    f.Field("sleepThreshold", &RigidBody::sleepThreshold_);
  }

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class physics_detail::WorldImpl;

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  bool automaticCenterOfMass_ = true;
  Vec3 centerOfMass_{0, 0, 0};
  bool automaticInertia_ = true;
  Vec3 inertiaTensor_{1, 1, 1};
  float sleepThreshold_ = 0.05f;
  bool simulated_ = true;
  // Kept while the body is out of the world so that it starts again with them.
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};

  PhysicsWorld* world_ = nullptr;
  physics_detail::BodyEntry* entry_ = nullptr;
};

}  // namespace engine
