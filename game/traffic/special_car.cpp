#include "game/traffic/special_car.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/bus/drive_controls.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"

namespace game {
namespace {

constexpr float kKmhToMph = 0.62f;  // the speedometer's own factor
constexpr float kGentleCurve = 0.2f, kSharpCurve = 0.4f;
constexpr float kGentleCap = 15.0f, kSharpCap = 10.0f;  // m/s

void SetActiveIf(const SpecialCar::ObjRef& ref, bool on) {
  if (engine::Object* o = ref.get(); o && o->activeSelf() != on) o->SetActive(on);
}

// Whether a ray from an origin object along its forward axis, turned by `yaw` degrees about
// its up axis, meets anything solid of the mask within `length`.
bool RayHits(const SpecialCar::ObjRef& origin, float yaw, float length, engine::LayerMask mask) {
  const engine::Object* o = origin.get();
  if (!o) return false;
  const engine::Transform& t = o->transform();
  const engine::Vec3 dir = glm::angleAxis(glm::radians(yaw), t.up()) * t.forward();
  return engine::Physics::Raycast(t.position(), dir, length, mask, engine::QueryTriggers::Ignore)
      .has_value();
}

}  // namespace

CurveBand CurveBandFor(float a, float straight, float sharp_brake) {
  if (a < kGentleCurve) return {straight, 1.0f, 0.0f};
  if (a < kSharpCurve) return {kGentleCap, 0.5f, 0.3f};
  return {kSharpCap, 0.3f, sharp_brake};
}

void SpecialCar::Initiate(DriveControls& m, engine::Object& m_waypoints_container,
                          std::int32_t m_currentWaypoint, engine::Object& m_player,
                          bool m_lightsOn) {
  main = &m;
  waypoints = GetWaypoints(m_waypoints_container);
  currentWaypoint = m_currentWaypoint;
  player = &m_player;
  Lights(m_lightsOn);
  go = true;
}

std::vector<SpecialCar::ObjRef> SpecialCar::GetWaypoints(const engine::Object& wc) {
  std::vector<ObjRef> out;
  const auto& children = wc.transform().children();
  out.reserve(children.size());
  for (engine::Transform* c : children) out.emplace_back(c->object());
  return out;
}

void SpecialCar::Lights(bool on) {
  lights = on;
  for (const ObjRef* lamp : {&farL, &farR, &poz_spate0, &poz_spate1}) SetActiveIf(*lamp, on);
}

void SpecialCar::StopLights(bool on) {
  SetActiveIf(stop0, on);
  SetActiveIf(stop1, on);
}

engine::RigidBody* SpecialCar::Body() const {
  return object().GetComponent<engine::RigidBody>();
}

float SpecialCar::Speed() const {
  const engine::RigidBody* body = Body();
  return body ? glm::length(body->velocity()) : 0.0f;
}

void SpecialCar::SetCarMaxSpeed(float ms) {
  engine::RigidBody* body = Body();
  if (!body) return;
  const engine::Vec3 v = body->velocity();
  const float speed = glm::length(v);
  if (speed <= 0) return;
  body->SetVelocity(v * (ms / speed));
}

float SpecialCar::BusKmh() const {
  const DriveControls* m = main.get();
  const VehicleController* c = m ? m->Controller() : nullptr;
  if (!c) return 0;
  // The speedometer shows miles per hour when the player chose them; the rules are in km/h.
  return c->mph == 1 ? c->vehicleSpeed / kKmhToMph : c->vehicleSpeed;
}

void SpecialCar::CheckInFront() {
  const bool moving = Speed() > kStandingSpeed;
  obstacle_Front = moving && RayHits(ray_F, 0, kRayLength, myLayerMask);
  avoid_Left = moving && RayHits(ray_FL, -kSideRayDegrees, kRayLength, myLayerMask);
  avoid_Right = moving && RayHits(ray_FR, kSideRayDegrees, kRayLength, myLayerMask);
  StopLights(obstacle_Front);
}

engine::Vec3 SpecialCar::LevelOffset(const engine::Vec3& world) const {
  const engine::Transform& t = transform();
  return t.InverseTransformPoint({world.x, t.position().y, world.z});
}

float SpecialCar::SteerTowards(const engine::Vec3& world) const {
  const engine::Vec3 rel = LevelOffset(world);
  const float d = glm::length(rel);
  // A point right under the car gives no direction: straight on.
  return d > 1e-4f ? rel.x / d : 0.0f;
}

void SpecialCar::NavigateTowardsWaypoint() {
  if (currentWaypoint < 0 || currentWaypoint >= static_cast<std::int32_t>(waypoints.size())) return;
  const engine::Object* w = waypoints[currentWaypoint].get();
  PoliceCarController* c = carController.get();
  if (!w || !c) return;
  const engine::Vec3 at = w->transform().position();
  c->steerVal = SteerTowards(at) + avoid_steer;
  if (glm::length(LevelOffset(at)) < kWaypointReached) ++currentWaypoint;
}

void SpecialCar::FixedUpdate() {
  const DriveControls* m = main.get();
  const engine::Object* bus = player.get();
  if (!bus || !m || m->Paused()) return;
  PoliceCarController* c = carController.get();
  if (!c) {
    if (!reported_)
      engine::Log::Error(std::string(typeName()) + " on '" + object().name() +
                         "': no carController; the car stays where it is");
    reported_ = true;
    return;
  }

  CheckInFront();
  if (FollowsWaypoints()) NavigateTowardsWaypoint();

  const CurveBand band = CurveBandFor(std::fabs(c->steerVal), maxSpeed, SharpCurveBrake());
  // A straight-line cap of 0 (the drive is over) holds the car still: with the throttle open
  // the engine would creep it on between the steps that set it back.
  c->gas = band.cap > 0 ? band.gas : 0.0f;
  c->brakeVal = band.brake;
  if (Speed() >= band.cap) SetCarMaxSpeed(band.cap);

  const float distance = glm::distance(transform().position(), bus->transform().position());
  if (engine::Object* part = coll.get()) {
    if (distance > kCollDistance && part->activeSelf())
      part->SetActive(false);
    else if (distance < kCollDistance && !part->activeSelf())
      part->SetActive(true);
  }

  const float bus_kmh = BusKmh();
  NearBus(distance, bus_kmh);

  maxSpeed = kOpenRoadSpeed;
  if (distance < kNearDistance && bus_kmh >= kPacingKmh)
    if (const Vehicle* v = m->Bus())
      if (const auto* body = v->object().GetComponent<engine::RigidBody>())
        maxSpeed = glm::length(body->velocity());

  if (m->Ended()) {
    maxSpeed = 0;
    c->brake = 0;
  }
  AfterStep();
}

}  // namespace game
