#pragma once
// A car of the city's traffic. A spawner (AI_Traffic) takes it from the "Traffic" pool and
// starts it on a waypoint of its container; from then on it drives itself along the
// waypoints: near the bus as a plain rigid body whose velocity it sets in every physics step
// and which it turns by rotating its own transform, far from it gliding out of the physics. It
// steers towards the next waypoint, slows in curves, stops for red lights, closed railway
// crossings, pedestrian crossings and occupied lanes, brakes for what its three forward rays see,
// shows brake lights, indicators and hazards, takes a random body colour, and goes back to the pool
// when it is far from the player and out of sight, or at the end of an open path.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"
#include "engine/render/renderer.h"

namespace engine {
class RigidBody;
class Material;
class PhysicsWorld;
}  // namespace engine

namespace game {

class AI_Traffic;
class CaleFerata;
class Lane;
class SemaforPart;

class AI_Car : public engine::Component {
 public:
  // ---- set on the car model ----
  engine::Ref<engine::Object> wheel_fl, wheel_fr, wheel_rl, wheel_rr;
  engine::Ref<engine::Object> wheel_rl2, wheel_rr2;  // a third axle, when there is one
  engine::Ref<engine::Renderer> main_renderer;       // the body, for the visibility test
  engine::Ref<engine::Object> shadow;                // a cheap shadow, removed on low-end devices
  engine::Ref<engine::Object> trailer;               // a trailer that travels as a body of its own
  engine::Ref<engine::Object> trailer_wheel0, trailer_wheel1, trailer_wheel2, trailer_wheel3;
  engine::Ref<engine::Object> ray_F, ray_FL, ray_FR;   // ray origins, along their forward axes
  engine::LayerMask myLayerMask = 0;                   // what the rays can hit
  bool avoidObs = false;                               // never turns itself
  engine::Ref<engine::MeshRenderer> car_color;         // the part that takes the body colour
  engine::Ref<engine::Object> farL, farR;              // headlights
  engine::Ref<engine::Object> poz_spate0, poz_spate1;  // tail lights
  engine::Ref<engine::Object> stop0, stop1;            // brake lights
  std::vector<engine::Ref<engine::Object>> blinkers_left, blinkers_right;

  // ---- state ----
  std::vector<engine::Ref<engine::Object>>* waypoints = nullptr;  // the spawner's, shared
  std::int32_t currentWaypoint = 0;
  float inputSteer = 0;   // about -5..5; also the yaw step in degrees
  float inputTorque = 0;  // 1 drive, 0 brake
  float maxSpeed_toSet = 12;
  bool obstacle = false, obstacleL = false, obstacleR = false;
  bool go = false;
  float lastTime = 0;
  engine::Ref<engine::Object> player;
  engine::Ref<AI_Traffic> trafficScript;
  bool closed = true;
  engine::Ref<SemaforPart> semafor;
  engine::Ref<CaleFerata> caleferata;
  engine::Ref<engine::Object> trecere_pietoni;
  engine::Ref<Lane> lane;
  bool checking_lane = false;
  bool lights = false;
  bool blinking_left = false, blinking_right = false;
  bool avarii = false;
  float last_update_blinkers = 0;
  bool highway = false;

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void Initiate(AI_Traffic& m_trafficScript, bool m_closed,
                std::vector<engine::Ref<engine::Object>>& m_waypoints,
                std::int32_t m_currentWaypoint, engine::Object& m_player, bool m_highway,
                bool m_lightsOn);
  void Lights(bool on);
  void StopLights(bool on);
  // The ten body colours a car may take.
  static const std::array<engine::Color, 10>& BodyColors();
  static engine::Color GetRandomColor();
  void KillMe();
  void CheckInFront();
  void NavigateTowardsWaypoint();

  // Far from the player's bus and from the special cars, nothing can touch a car: it leaves
  // the physics and glides along its path, moved by its own code with the same speed rules,
  // looking ahead every few frames. Back within reach it is a body again. The distances are
  // counted beyond what the bus or special car reaches from its centre (a 12 m bus: 6 m, an
  // articulated one: 13.5 m); a lorry counts its trailer's distance too.
  static constexpr float kBodyWithin = 11.5f;   // metres: a body again when anyone is this near
  static constexpr float kGlideBeyond = 18.5f;  // metres: glides when everyone is this far
  bool gliding() const { return gliding_; }

  template <class F>
  static void Reflect(F& f) {
    f.Field("wheel_fl", &AI_Car::wheel_fl);
    f.Field("wheel_fr", &AI_Car::wheel_fr);
    f.Field("wheel_rl", &AI_Car::wheel_rl);
    f.Field("wheel_rr", &AI_Car::wheel_rr);
    f.Field("wheel_rl2", &AI_Car::wheel_rl2);
    f.Field("wheel_rr2", &AI_Car::wheel_rr2);
    f.Field("main_renderer", &AI_Car::main_renderer);
    f.Field("shadow", &AI_Car::shadow);
    f.Field("trailer", &AI_Car::trailer);
    f.Field("trailer_wheel0", &AI_Car::trailer_wheel0);
    f.Field("trailer_wheel1", &AI_Car::trailer_wheel1);
    f.Field("trailer_wheel2", &AI_Car::trailer_wheel2);
    f.Field("trailer_wheel3", &AI_Car::trailer_wheel3);
    f.Field("ray_F", &AI_Car::ray_F);
    f.Field("ray_FL", &AI_Car::ray_FL);
    f.Field("ray_FR", &AI_Car::ray_FR);
    f.Field("myLayerMask", &AI_Car::myLayerMask);
    f.Field("avoidObs", &AI_Car::avoidObs);
    f.Field("car_color", &AI_Car::car_color);
    f.Field("farL", &AI_Car::farL);
    f.Field("farR", &AI_Car::farR);
    f.Field("poz_spate0", &AI_Car::poz_spate0);
    f.Field("poz_spate1", &AI_Car::poz_spate1);
    f.Field("stop0", &AI_Car::stop0);
    f.Field("stop1", &AI_Car::stop1);
    f.Field("blinkers_left", &AI_Car::blinkers_left);
    f.Field("blinkers_right", &AI_Car::blinkers_right);
  }

 private:
  // To brake: no steering, no drive, and the speed taken down towards rest.
  void Brake();
  // To stop: brake while moving; standing, leave the inputs as they are.
  void StopFor();
  void NextWaypoint();
  // Whether the player or a special car is within this distance.
  bool Near(float metres) const;
  // Into or out of the glide: the car's body (and its trailer's) leave or join the physics.
  void SetGliding(bool on);
  // One physics step of the glide: the turn and the road's push and drag, then the move along
  // the heading at the path's height, written to the transform once.
  void Glide(float yaw, float push, float dt);
  // The height of the path under a point: along the leg from the last waypoint to the next.
  float PathHeight(const engine::Vec3& at) const;
  // The trailer follows its hitch on the tractor, turning about its own wheels.
  void TowTrailer();
  // One forward ray: sets its flag and brakes when it hits while the car moves.
  bool Ray(const engine::Ref<engine::Object>& from, bool moving, bool& flag);
  // Whether anything the rays could hit has its bounds near them.
  bool SomethingToSee() const;
  // The car an object a ray hit belongs to, if any.
  AI_Car* CarOf(engine::Object& hit);
  // What a ray that sees something ahead takes off the speed in a frame.
  void RayBrake();
  // Held by a red head, a closed crossing, an active pedestrian blocker or an occupied lane.
  bool WaitingForSignal() const;
  // Standing in a queue of cars whose head waits for such a signal.
  bool Queued() const;
  // Held by the player's bus, directly or at the head of the queue the car stands in.
  bool HeldByPlayer() const;

  engine::Ref<engine::RigidBody> body_;
  engine::PhysicsWorld* world_ = nullptr;  // the engine's, which outlives every scene object
  bool com_lowered_ = false;
  // Where and since when the car has stood (moved less than a metre), for giving up a place
  // it cannot leave; and what the rays of this frame saw: the player's bus, another car.
  double still_since_ = 0;
  engine::Vec3 still_at_{0, 0, 0};
  bool blocked_by_player_ = false;
  float last_away_ = 0;  // metres from the player at the last lifetime check
  engine::Ref<AI_Car> ahead_;
  engine::Ref<engine::Object> last_hit_;  // what a ray hit last, and the car it is part of
  engine::Ref<AI_Car> last_hit_car_;
  bool gliding_ = false;
  float glide_lift_ = 0;              // metres above the path's height
  engine::Vec3 hitch_on_trailer_{0};  // the hitch in the trailer's own space
  engine::Vec3 hitch_on_car_{0};      // and in the tractor's
  std::uint32_t frame_ = 0;           // frames since the start, for looking ahead in turns
  float glide_banked_ = 0;            // seconds of steps put off while out of sight
  int glide_waited_ = 0;              // steps put off
  float step_dt_ = 0.02f;             // seconds of the physics step being taken
  float bearing_ = 0;                 // degrees from the heading to the waypoint, to the right
};

}  // namespace game
