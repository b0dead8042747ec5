// Joints become Bullet constraints once both of their bodies are in the world, and go back
// to waiting when either body leaves.
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

void WorldImpl::TryConnect(JointEntry& j) {
  if (j.constraint) return;
  Joint& joint = *j.joint;
  // A connected body out of the dynamics holds no joint (looked at first: this is asked
  // every step while it is out).
  if (const RigidBody* other = joint.connectedBody_.get();
      other && other->entry_ && other->entry_->detached)
    return;
  BodyEntry* a = nullptr;
  for (const auto& comp : joint.object().components())
    if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->entry_) a = rb->entry_;
  RigidBody* other = joint.connectedBody_.get();
  // A connected body that was destroyed does not turn the joint into one to the world.
  if (!other && j.hadBody) return;
  BodyEntry* b = other ? other->entry_ : nullptr;
  if (!a || (other && !b) || a == b) {
    if (!j.reported && (!a || a == b)) {
      Log::Warning(std::string(joint.typeName()) + " on '" + joint.object().name() +
                   (a ? "': it is connected to its own body; it does nothing"
                      : "': needs a RigidBody on the same object; it waits for one"));
      j.reported = true;
    }
    return;
  }

  // A body out of the dynamics holds no joint; it is made again when the body is back.
  if (a->detached) return;

  const btTransform ta = a->body->getWorldTransform();
  const btTransform tb = b ? b->body->getWorldTransform() : btTransform::getIdentity();
  btRigidBody& ra = *a->body;
  btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();

  if (auto* hinge = dynamic_cast<HingeJoint*>(&joint)) {
    const Transform& t = joint.transform();
    const btVector3 anchor = ToBt(t.TransformPoint(hinge->anchor_));
    Vec3 axisWorld = t.TransformDirection(hinge->axis_);
    if (glm::length(axisWorld) < 1e-6f) {
      Log::Warning("HingeJoint on '" + joint.object().name() + "': the axis is zero; using x");
      axisWorld = t.TransformDirection(Vec3(1, 0, 0));
    }
    const btVector3 axis = ToBt(glm::normalize(axisWorld));
    const btVector3 pivotA = ta.inverse() * anchor;
    const btVector3 axisA = ta.getBasis().transpose() * axis;
    std::unique_ptr<btHingeConstraint> c;
    if (b) {
      const btVector3 pivotB = tb.inverse() * anchor;
      const btVector3 axisB = tb.getBasis().transpose() * axis;
      c = std::make_unique<btHingeConstraint>(ra, rbB, pivotA, pivotB, axisA, axisB);
    } else {
      c = std::make_unique<btHingeConstraint>(ra, pivotA, axisA);
    }
    if (hinge->useLimits_)
      c->setLimit(hinge->limits_.min * kDegToRad, hinge->limits_.max * kDegToRad);
    if (hinge->useMotor_)
      c->enableAngularMotor(true, hinge->motor_.targetVelocity * kDegToRad,
                            hinge->motor_.force * lastDt_);
    j.constraint = std::move(c);
  } else {
    // Hold the relative pose the bodies have now.
    const btTransform frameB = tb.inverse() * ta;
    j.constraint = std::make_unique<btFixedConstraint>(ra, rbB, btTransform::getIdentity(), frameB);
  }
  j.a = a;
  j.b = b;
  j.hadBody = b != nullptr;
  a->joints.push_back(&j);
  if (b) b->joints.push_back(&j);
  world_->addConstraint(j.constraint.get(), !joint.enableCollision_);
  ra.activate(true);
  if (b) b->body->activate(true);
}

void WorldImpl::Disconnect(JointEntry& j) {
  if (!j.constraint) return;
  world_->removeConstraint(j.constraint.get());
  auto drop = [&](BodyEntry* b) {
    if (!b) return;
    b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), &j), b->joints.end());
    b->body->activate(true);
  };
  drop(j.a);
  drop(j.b);
  j.constraint.reset();
  j.a = nullptr;
  j.b = nullptr;
}

void WorldImpl::DisconnectJointsOf(BodyEntry& b) {
  const std::vector<JointEntry*> list = b.joints;
  for (JointEntry* j : list) Disconnect(*j);
}

void WorldImpl::ReconnectJointsOf(BodyEntry& b) {
  const std::vector<JointEntry*> list = b.joints;
  for (JointEntry* j : list) {
    Disconnect(*j);
    TryConnect(*j);
  }
}

void WorldImpl::RetryPendingJoints() {
  for (auto& [joint, j] : joints_)
    if (!j->constraint) TryConnect(*j);
}

}  // namespace engine::physics_detail
