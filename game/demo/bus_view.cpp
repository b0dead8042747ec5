#include "game/demo/bus_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/vehicle/axles.h"
#include "engine/vehicle/drivetrain.h"

namespace game {

PilotView ViewOfBus(const engine::CarController& controller, float dt) {
  const engine::Transform& t = controller.transform();
  PilotView view;
  view.position = t.position();
  view.forward = t.forward();
  view.rearAxle = view.position;
  view.dt = dt;
  if (const engine::Axles* axles = controller.axles()) {
    view.rearAxle = t.TransformPoint(axles->rearAxle.position);
    view.wheelbase = std::max(1.0f, axles->frontAxle.position.z - axles->rearAxle.position.z);
    view.maxSteerDegrees = axles->frontAxle.maxSteeringAngle;
  }
  if (const engine::Drivetrain* train = controller.drivetrain()) view.speed = train->speed();
  return view;
}

BodyExtent BodyOfBus(const engine::CarController& controller) {
  const engine::Transform& t = controller.transform();
  float front = 0, rear = 0, side = 0;
  for (const auto* box : controller.object().GetComponentsInChildren<engine::BoxCollider>()) {
    if (box->isTrigger()) continue;
    const engine::Transform& bt = box->transform();
    for (const float sx : {-0.5f, 0.5f})
      for (const float sz : {-0.5f, 0.5f}) {
        const engine::Vec3 corner = box->center() + box->size() * engine::Vec3(sx, 0, sz);
        const engine::Vec3 local = t.InverseTransformPoint(bt.TransformPoint(corner));
        front = std::max(front, local.z);
        rear = std::max(rear, -local.z);
        side = std::max(side, std::fabs(local.x));
      }
  }
  BodyExtent body;
  if (front > 0) body.front = front;
  if (rear > 0) body.rear = rear;
  if (side > 0) body.halfWidth = side;
  return body;
}

float FrontReach(const engine::CarController& controller) {
  const engine::Transform& t = controller.transform();
  float reach = 0;
  for (const auto* box : controller.object().GetComponentsInChildren<engine::BoxCollider>()) {
    if (box->isTrigger()) continue;
    const engine::Transform& bt = box->transform();
    for (const float sx : {-0.5f, 0.5f})
      for (const float sz : {-0.5f, 0.5f}) {
        const engine::Vec3 corner = box->center() + box->size() * engine::Vec3(sx, 0, sz);
        reach = std::max(reach, t.InverseTransformPoint(bt.TransformPoint(corner)).z);
      }
  }
  return reach > 0 ? reach : 6.0f;  // a city bus is about 12 m long
}

}  // namespace game
