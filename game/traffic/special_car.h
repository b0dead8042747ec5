#pragma once
// What the police car and the escort car share: a driver that follows a waypoint container
// through the vehicle package (it writes its PoliceCarController's steering, throttle and
// brake and never sets its own velocity, except to cap its speed), chooses throttle and brake
// by how sharply it steers, caps its speed in curves, matches the bus's speed when the bus
// passes it fast, shows brake lights for what its front ray sees, keeps its `coll` part
// active only near the bus and comes to a halt when the drive ends.
//
// Nothing in the drive's own flow starts these cars: the content that carries one starts it
// with Initiate (see SpecialCarStart).
#include <cstdint>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_types.h"
#include "game/bus/police_car_controller.h"

namespace game {

class DriveControls;

// Throttle, brake and speed cap of one band of steering (|steer|).
struct CurveBand {
  float cap = 0;    // m/s: the car is set back to this speed when it is at or above it
  float gas = 0;    // 0..1
  float brake = 0;  // 0..1
};

// The band for |steer| = a: straight below 0.2 (cap `straight`), a gentle curve below 0.4,
// a sharp one above; the sharp curve's brake is the kind's own.
CurveBand CurveBandFor(float a, float straight, float sharp_brake);

class SpecialCar : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::Object>;

  // Distances and speeds of the rules.
  static constexpr float kRayLength = 4.0f;        // m
  static constexpr float kSideRayDegrees = 20.0f;  // the side rays splay out by this much
  static constexpr float kCollDistance = 50.0f;    // m: `coll` is active within this
  static constexpr float kNearDistance = 15.0f;    // m: pacing and the police's rules
  static constexpr float kPacingKmh = 25.0f;       // km/h: a bus this fast is passing
  static constexpr float kOpenRoadSpeed = 150.0f;  // m/s: the straight-line cap when unpaced
  static constexpr float kWaypointReached = 1.0f;  // m
  // m/s: slower than this the car stands; a body at rest on its springs is never quite still.
  static constexpr float kStandingSpeed = 0.1f;

  // ---- set on the car model ----
  engine::Ref<PoliceCarController> carController;
  ObjRef ray_F, ray_FL, ray_FR;  // ray origins, along their forward axes
  engine::LayerMask myLayerMask = 0;
  ObjRef coll;                                // active only while the bus is within kCollDistance
  ObjRef farL, farR, poz_spate0, poz_spate1;  // headlights and tail lights
  ObjRef stop0, stop1;                        // brake lights

  // ---- state ----
  engine::Ref<DriveControls> main;
  std::vector<ObjRef> waypoints;
  std::int32_t currentWaypoint = 0;
  float maxSpeed = 0;  // m/s on straights; recomputed every physics step
  bool avoid_Left = false, avoid_Right = false;
  float avoid_steer = 0;
  bool obstacle_Front = false;
  bool go = false;
  ObjRef player;  // the bus
  bool lights = false;

  // Starts the car: the drive, its waypoints (the direct children of the container), the
  // waypoint to head for first, the bus, and whether it drives with its lights on.
  void Initiate(DriveControls& m, engine::Object& m_waypoints_container,
                std::int32_t m_currentWaypoint, engine::Object& m_player, bool m_lightsOn);
  // The direct children of a container, in sibling order.
  static std::vector<ObjRef> GetWaypoints(const engine::Object& wc);
  void Lights(bool on);
  void StopLights(bool on);
  // Sets the body's speed, keeping the direction it moves in; a car at rest stays at rest.
  void SetCarMaxSpeed(float ms);
  void CheckInFront();
  void NavigateTowardsWaypoint();

  void FixedUpdate() override;

  // The bus's speed in km/h, whatever unit the speedometer shows; 0 without a bus.
  float BusKmh() const;
  // The car's own speed, m/s.
  float Speed() const;

  template <class F>
  static void Reflect(F& f) {
    f.Field("carController", &SpecialCar::carController);
    f.Field("ray_F", &SpecialCar::ray_F);
    f.Field("ray_FL", &SpecialCar::ray_FL);
    f.Field("ray_FR", &SpecialCar::ray_FR);
    f.Field("myLayerMask", &SpecialCar::myLayerMask);
    f.Field("coll", &SpecialCar::coll);
    f.Field("farL", &SpecialCar::farL);
    f.Field("farR", &SpecialCar::farR);
    f.Field("poz_spate0", &SpecialCar::poz_spate0);
    f.Field("poz_spate1", &SpecialCar::poz_spate1);
    f.Field("stop0", &SpecialCar::stop0);
    f.Field("stop1", &SpecialCar::stop1);
  }

 protected:
  explicit SpecialCar(float first_max_speed) : maxSpeed(first_max_speed) {}

  // The kind's own rules, in the physics step's order.
  virtual bool FollowsWaypoints() const { return true; }
  virtual float SharpCurveBrake() const = 0;
  // After `coll`: the bus is `distance` away and drives at `bus_kmh`.
  virtual void NearBus(float /*distance*/, float /*bus_kmh*/) {}
  // Last in the step.
  virtual void AfterStep() {}

  // A world point seen at the car's own height, in the car's frame.
  engine::Vec3 LevelOffset(const engine::Vec3& world) const;
  // Steering that points the car at a world point (seen at the car's own height).
  float SteerTowards(const engine::Vec3& world) const;
  engine::RigidBody* Body() const;

 private:
  bool reported_ = false;  // a car without its controller has said so once
};

}  // namespace game
