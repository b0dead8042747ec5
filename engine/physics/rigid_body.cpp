#include "engine/physics/rigid_body.h"

#include <cmath>

#include "engine/assets/reflection.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

RigidBody::~RigidBody() {
  if (entry_ && world_) world_->impl().RemoveBody(*this);
}

void RigidBody::OnEnable() {
  world_ = &PhysicsWorld::Of(engine());
  world_->impl().AddBody(*this);
}

void RigidBody::OnDisable() {
  if (world_) world_->impl().RemoveBody(*this);
}

void RigidBody::SetMass(float kg) {
  if (!(kg > 0) || !std::isfinite(kg)) {
    Log::Warning("RigidBody on '" + name() + "': mass " + std::to_string(kg) +
                 " must be positive; using 0.0000001");
    kg = 1e-7f;
  }
  mass_ = kg;
  if (entry_) world_->impl().ApplyMassProperties(*entry_);
}

void RigidBody::SetDrag(float d) {
  drag_ = d < 0 ? 0 : d;
  if (entry_) world_->impl().ApplyBodySettings(*entry_);
}

void RigidBody::SetAngularDrag(float d) {
  angularDrag_ = d < 0 ? 0 : d;
  if (entry_) world_->impl().ApplyBodySettings(*entry_);
}

void RigidBody::SetUseGravity(bool on) {
  useGravity_ = on;
  if (entry_) world_->impl().ApplyBodySettings(*entry_);
}

void RigidBody::SetKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (entry_) world_->impl().ApplyBodySettings(*entry_);
}

void RigidBody::SetSimulated(bool on) {
  if (simulated_ == on) return;
  simulated_ = on;
  if (entry_) world_->impl().SetSimulated(*entry_, on);
}

void RigidBody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  if (entry_) world_->impl().ApplyBodySettings(*entry_);
}

bool RigidBody::freezeRotation() const {
  return (constraints_ & RigidbodyConstraints::FreezeRotation) ==
         RigidbodyConstraints::FreezeRotation;
}

void RigidBody::SetFreezeRotation(bool on) {
  SetConstraints(on ? constraints_ | RigidbodyConstraints::FreezeRotation
                    : constraints_ & RigidbodyConstraints::FreezePosition);
}

Vec3 RigidBody::velocity() const {
  return entry_ ? FromBt(entry_->body->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  if (!entry_ || entry_->kinematic) return;
  entry_->body->setLinearVelocity(ToBt(v));
  entry_->body->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
  return entry_ ? FromBt(entry_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (!entry_ || entry_->kinematic) return;
  entry_->body->setAngularVelocity(ToBt(w));
  entry_->body->activate(true);
}

Vec3 RigidBody::centerOfMass() const {
  return entry_ ? entry_->com : centerOfMass_;
}

void RigidBody::SetCenterOfMass(const Vec3& local) {
  automaticCenterOfMass_ = false;
  centerOfMass_ = local;
  if (entry_) world_->impl().RebuildCompound(*entry_);
}

void RigidBody::ResetCenterOfMass() {
  automaticCenterOfMass_ = true;
  if (entry_) world_->impl().RebuildCompound(*entry_);
}

Vec3 RigidBody::worldCenterOfMass() const {
  if (entry_) return FromBt(entry_->body->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * centerOfMass_;
}

Vec3 RigidBody::inertiaTensor() const {
  return entry_ ? FromBt(entry_->body->getLocalInertia()) : inertiaTensor_;
}

void RigidBody::SetInertiaTensor(const Vec3& diagonal) {
  automaticInertia_ = false;
  inertiaTensor_ = diagonal;
  if (entry_) world_->impl().ApplyMassProperties(*entry_);
}

void RigidBody::ResetInertiaTensor() {
  automaticInertia_ = true;
  if (entry_) world_->impl().ApplyMassProperties(*entry_);
}

Vec3 RigidBody::position() const {
  if (!entry_) return transform().position();
  Vec3 p;
  Quat q;
  world_->impl().ObjectPose(*entry_, p, q);
  return p;
}

Quat RigidBody::rotation() const {
  if (!entry_) return transform().rotation();
  Vec3 p;
  Quat q;
  world_->impl().ObjectPose(*entry_, p, q);
  return q;
}

void RigidBody::SetPosition(const Vec3& p) {
  transform().SetPosition(p);
  if (entry_) world_->impl().TeleportBody(*entry_);
}

void RigidBody::SetRotation(const Quat& q) {
  transform().SetRotation(q);
  if (entry_) world_->impl().TeleportBody(*entry_);
}

void RigidBody::MovePosition(const Vec3& p) {
  if (entry_ && entry_->kinematic)
    entry_->movePosition = p;
  else
    SetPosition(p);
}

void RigidBody::MoveRotation(const Quat& q) {
  if (entry_ && entry_->kinematic)
    entry_->moveRotation = q;
  else
    SetRotation(q);
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
  if (entry_) world_->impl().AddForce(*entry_, force, mode);
}

void RigidBody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  AddForce(rotation() * localForce, mode);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (entry_) world_->impl().AddTorque(*entry_, torque, mode);
}

void RigidBody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
  AddTorque(rotation() * localTorque, mode);
}

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (entry_) world_->impl().AddForceAtPosition(*entry_, force, worldPoint, mode);
}

Vec3 RigidBody::GetPointVelocity(const Vec3& worldPoint) const {
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vec3 RigidBody::GetRelativePointVelocity(const Vec3& localPoint) const {
  return GetPointVelocity(transform().TransformPoint(localPoint));
}

void RigidBody::Sleep() {
  if (!entry_ || entry_->kinematic) return;
  btRigidBody& b = *entry_->body;
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (entry_) entry_->body->activate(true);
}

bool RigidBody::IsSleeping() const {
  return entry_ && entry_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::SetSleepThreshold(float speed) {
  sleepThreshold_ = speed < 0 ? 0 : speed;
  if (entry_) world_->impl().ApplyBodySettings(*entry_);
}

KB_COMPONENT(RigidBody)

}  // namespace engine
