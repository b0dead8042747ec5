#include "game/traffic/ai_car.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool_manager.h"
#include "engine/pool/spawn_pool.h"
#include "game/profile/drive_pause.h"
#include "game/profile/level.h"
#include "game/traffic/ai_traffic.h"
#include "game/traffic/cale_ferata.h"
#include "game/traffic/check_lane.h"
#include "game/traffic/lane.h"
#include "game/traffic/semafor_part.h"

namespace game {

KB_COMPONENT(AI_Car)

namespace {

using engine::Clamp01;
using engine::Quat;
using engine::Vec3;

constexpr float kRayLength = 6;
constexpr float kReached = 1;         // metres to a waypoint that count as reaching it
constexpr float kAtWaypoint = 1e-3f;  // closer than this there is no direction to steer in
constexpr float kSteerGain = 5;
constexpr float kHighwayYaw = 1.2f;
constexpr float kCruise = 8;  // m/s, less the curve penalty
constexpr float kCurvePenalty = 12.5f, kHighwayCurvePenalty = 25;
constexpr float kDriveRate = 0.5f, kBrakeRate = 6.5f, kRayBrakeRate = 2.5f;
constexpr float kPush = 0.8f;  // forward push per m/s of target speed, m/s²
constexpr float kRestSpeed = 0.0001f;
constexpr float kWheelSpin = 4.5f;       // degrees per m/s per physics step
constexpr float kWheelsSeenWithin = 40;  // metres from the player
constexpr double kLifetimeCheck = 3;     // seconds between lifetime checks
constexpr float kRemoveBeyond = 120;     // metres from the player, out of sight
constexpr float kNearing = 1;  // metres closer to the player since the last check that count
constexpr double kBlinkCycle = 0.75, kBlinkDark = 0.35;
constexpr float kComDrop = 0.4f;
// A car that has not moved kStillMetres in kGiveUpSeconds, with no signal to wait for ahead
// of it or of the queue it stands in, gives its place up when no one sees it go or when the
// bus is what holds it; a car held in plain view by anything else (cars jammed across each
// other in a junction) after kGiveUpInView. kQueueLook cars ahead are looked along.
constexpr float kStillMetres = 1;
constexpr double kGiveUpSeconds = 15, kGiveUpInView = 30;
constexpr int kQueueLook = 12;
// What the road takes off a car's speed: on its body the wheels slide on the ground, and the
// push of its drive makes up for it; a gliding car is slowed as much, so that it cruises as
// fast (about 9.8 m/s on a straight) as one on its wheels.
constexpr float kRoadDrag = 5.5f;  // m/s²
// Frames between a gliding car's looks ahead, in sight and out of it; physics steps an unseen
// gliding car takes at once; metres within which a gliding car has passed its waypoint.
constexpr std::uint32_t kGlideLookEvery = 4, kUnseenGlideLookEvery = 8;
constexpr int kUnseenGlideSteps = 3;
constexpr float kPassedWithin = 2;

float Speed(const Vec3& v) {
  return glm::length(v);
}

Vec3 Direction(const Vec3& v) {
  const float s = Speed(v);
  return s > 0.00001f ? v / s : Vec3(0, 0, 0);
}

// Velocity writes wake the body. A change below a millimetre a second is left unwritten, so
// that a car standing at a signal can fall asleep and cost the physics nothing meanwhile.
constexpr float kUnchanged = 1e-3f;
void SetVelocityIfChanged(engine::RigidBody& body, const Vec3& from, const Vec3& to) {
  const Vec3 d = to - from;
  if (glm::dot(d, d) > kUnchanged * kUnchanged) body.SetVelocity(to);
}

void SetActive(const engine::Ref<engine::Object>& o, bool on) {
  if (engine::Object* p = o.get()) p->SetActive(on);
}

void SetAll(const std::vector<engine::Ref<engine::Object>>& list, bool on) {
  for (const auto& o : list) SetActive(o, on);
}

void Spin(const engine::Ref<engine::Object>& wheel, float degrees) {
  if (engine::Object* w = wheel.get()) w->transform().Rotate({degrees, 0, 0});
}

}  // namespace

const std::array<engine::Color, 10>& AI_Car::BodyColors() {
  static constexpr std::array<engine::Color, 10> kColors = {{
      {0.98f, 0.075f, 0.075f, 1},
      {0.275f, 0.486f, 0.98f, 1},
      {0.961f, 0.898f, 0.722f, 1},
      {0.851f, 0.961f, 0.722f, 1},
      {0.722f, 0.961f, 0.918f, 1},
      {0.541f, 0.486f, 0.431f, 1},
      {0.941f, 0.941f, 0.941f, 1},
      {0.09f, 0.09f, 0.09f, 1},
      {0.859f, 0.059f, 0.029f, 1},
      {0.549f, 0.549f, 0.549f, 1},
  }};
  return kColors;
}

engine::Color AI_Car::GetRandomColor() {
  return BodyColors()[static_cast<size_t>(engine::Random::Range(0, 10))];
}

void AI_Car::Start() {
  if (Level::GetDeviceRange() == 0)
    if (engine::Object* s = shadow.get()) {
      engine::Destroy(*s);
      shadow = nullptr;
    }
}

void AI_Car::Initiate(AI_Traffic& m_trafficScript, bool m_closed,
                      std::vector<engine::Ref<engine::Object>>& m_waypoints,
                      std::int32_t m_currentWaypoint, engine::Object& m_player, bool m_highway,
                      bool m_lightsOn) {
  body_ = object().GetComponent<engine::RigidBody>();
  world_ = engine().GetModule<engine::PhysicsWorld>();
  if (engine::RigidBody* body = body_.get()) {
    // Lowered once, from the model's own centre of mass: the body keeps it in the pool.
    if (!com_lowered_) {
      body->SetCenterOfMass(body->centerOfMass() - Vec3(0, kComDrop, 0));
      com_lowered_ = true;
    }
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
  } else {
    engine::Log::Error("AI_Car on '" + object().name() +
                       "': the car has no RigidBody; it cannot drive");
  }
  avarii = false;
  trafficScript = &m_trafficScript;
  closed = m_closed;
  waypoints = &m_waypoints;
  player = &m_player;
  currentWaypoint = m_currentWaypoint;
  highway = m_highway;
  lights = m_lightsOn;
  if (engine::Object* t = trailer.get()) t->transform().SetParent(nullptr);
  // Renderer::material() copies the shared material on its first call only; later starts
  // recolour that copy.
  if (engine::MeshRenderer* body_part = car_color.get())
    if (const auto m = body_part->material()) m->color = GetRandomColor();
  Lights(lights);
  SetAll(blinkers_left, false);
  SetAll(blinkers_right, false);
  // A reused car starts its clocks now: its first lifetime check comes 3 s after it was
  // placed, when it has been drawn at least once.
  const double now = engine::Time::time();
  lastTime = static_cast<float>(now);
  still_since_ = now;
  still_at_ = transform().position();
  blocked_by_player_ = false;
  last_away_ = glm::length(m_player.transform().position() - still_at_);
  go = true;
  // Placed far out, as most are, a car never enters the physics until someone comes near. It
  // glides on the road itself, not at the height it was placed at to fall onto it.
  SetGliding(!Near(kBodyWithin));
  if (gliding_) glide_lift_ = 0;
}

bool AI_Car::Near(float metres) const {
  // A lorry is as near as its trailer, which reaches a dozen metres behind it.
  const Vec3 here = transform().position();
  const engine::Object* tow = trailer.get();
  const Vec3 back = tow ? tow->transform().position() : here;
  const auto within = [&](const engine::Object* o, float reach) {
    if (!o) return false;
    const Vec3 p = o->transform().position();
    const Vec3 d = p - here, e = p - back;
    const float r2 = (metres + reach) * (metres + reach);
    return glm::dot(d, d) < r2 || glm::dot(e, e) < r2;
  };
  const AI_Traffic* s = trafficScript.get();
  if (within(player.get(), s ? s->playerReach() : AI_Traffic::kUnknownReach)) return true;
  if (s)
    for (const AI_Traffic::Presence& o : s->specials())
      if (within(o.object.get(), o.reach)) return true;
  return false;
}

void AI_Car::SetGliding(bool on) {
  gliding_ = on;
  glide_banked_ = 0;
  glide_waited_ = 0;
  engine::RigidBody* body = body_.get();
  engine::Object* tow = trailer.get();
  engine::RigidBody* towBody = tow ? tow->GetComponent<engine::RigidBody>() : nullptr;
  if (on) {
    const Vec3 here = transform().position();
    glide_lift_ = std::clamp(here.y - PathHeight(here), -0.3f, 0.5f);
    if (body) body->SetAngularVelocity({0, 0, 0});
    if (tow) {
      const auto* hinge = object().GetComponent<engine::HingeJoint>();
      hitch_on_car_ = hinge ? hinge->anchor() : Vec3(0, 0, 0);
      hitch_on_trailer_ =
          tow->transform().InverseTransformPoint(transform().TransformPoint(hitch_on_car_));
    }
  } else if (towBody && body) {
    towBody->SetVelocity(body->velocity());
    towBody->SetAngularVelocity({0, 0, 0});
  }
  if (body) body->SetSimulated(!on);
  if (towBody) towBody->SetSimulated(!on);
}

float AI_Car::PathHeight(const Vec3& at) const {
  if (!waypoints || waypoints->empty()) return at.y;
  const int n = static_cast<int>(waypoints->size());
  const auto point = [&](int i) -> const engine::Object* {
    return i >= 0 && i < n ? (*waypoints)[static_cast<size_t>(i)].get() : nullptr;
  };
  const engine::Object* next = point(currentWaypoint);
  const engine::Object* last =
      point(currentWaypoint > 0 ? currentWaypoint - 1 : (closed ? n - 1 : -1));
  if (!next && !last) return at.y;
  if (!next || !last) return (next ? next : last)->transform().position().y;
  const Vec3 a = last->transform().position(), b = next->transform().position();
  const Vec3 ab{b.x - a.x, 0, b.z - a.z};
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 1e-6f ? Clamp01(glm::dot(Vec3(at.x - a.x, 0, at.z - a.z), ab) / len2) : 1;
  return a.y + (b.y - a.y) * t;
}

void AI_Car::Glide(float yaw, float push, float dt) {
  engine::RigidBody& body = *body_;
  engine::Transform& t = transform();
  const Vec3 v = body.velocity();
  float speed = Speed(v) + push * dt;
  speed = std::max(0.0f, speed - kRoadDrag * dt);
  const Quat q = yaw != 0 ? t.rotation() * engine::QuatFromEuler({0, yaw, 0}) : t.rotation();
  Vec3 ahead = q * Vec3(0, 0, 1);
  ahead.y = 0;
  const float len = Speed(ahead);
  ahead = len > 1e-4f ? ahead / len : Vec3(0, 0, 0);
  SetVelocityIfChanged(body, v, ahead * speed);
  if (speed == 0 && yaw == 0) return;  // standing: nothing moves, nothing is asked again
  Vec3 p = t.position() + ahead * (speed * dt);
  p.y = PathHeight(p) + glide_lift_;
  t.SetPositionAndRotation(p, q);
  TowTrailer();
}

void AI_Car::TowTrailer() {
  engine::Object* tow = trailer.get();
  if (!tow) return;
  engine::Transform& tt = tow->transform();
  const Vec3 hitch = transform().TransformPoint(hitch_on_car_);
  const Quat q = tt.rotation();
  const Vec3 scaled = tt.lossyScale() * hitch_on_trailer_;
  // Turn about the trailer's own wheels so that it points at the hitch, then hang it there.
  Vec3 now = q * scaled, want = hitch - tt.position();
  now.y = want.y = 0;
  Quat turned = q;
  if (Speed(now) > 1e-3f && Speed(want) > 1e-3f) {
    const float angle = std::atan2(now.z * want.x - now.x * want.z, glm::dot(now, want));
    turned = glm::angleAxis(angle, Vec3(0, 1, 0)) * q;
  }
  tt.SetPositionAndRotation(hitch - turned * scaled, turned);
  if (auto* towBody = tow->GetComponent<engine::RigidBody>())
    if (const engine::RigidBody* body = body_.get()) towBody->SetVelocity(body->velocity());
}

void AI_Car::Lights(bool on) {
  lights = on;
  SetActive(farL, on);
  SetActive(farR, on);
  SetActive(poz_spate0, on);
  SetActive(poz_spate1, on);
}

void AI_Car::StopLights(bool on) {
  SetActive(stop0, on);
  SetActive(stop1, on);
}

void AI_Car::Brake() {
  inputSteer = 0;
  inputTorque = 0;
  engine::RigidBody& body = *body_;
  const Vec3 v = body.velocity();
  SetVelocityIfChanged(body, v,
                       v + (Direction(v) * kRestSpeed - v) * Clamp01(kBrakeRate * step_dt_));
}

void AI_Car::StopFor() {
  if (Speed(body_->velocity()) > 0) Brake();
}

void AI_Car::FixedUpdate() {
  if (!go || DrivePause::on) return;
  engine::RigidBody* body = body_.get();
  if (!body) return;
  float dt = engine::Time::deltaTime();
  if (gliding_ ? Near(kBodyWithin) : !Near(kGlideBeyond)) SetGliding(!gliding_);
  float steps = 1;
  if (gliding_) {
    // Out of every view a gliding car takes its steps a few at a time: no one sees it move.
    const engine::Renderer* r = main_renderer.get();
    glide_banked_ += dt;
    if (!(r && r->isVisible()) && ++glide_waited_ < kUnseenGlideSteps) return;
    const float fixed = engine::Time::fixedDeltaTime();
    steps = fixed > 0 ? glide_banked_ / fixed : 1;
    dt = glide_banked_;
    glide_banked_ = 0;
    glide_waited_ = 0;
  }
  step_dt_ = dt;

  // Target speed: lower the harder the car steered in the last step.
  const float penalty = std::fabs(inputSteer) * (highway ? kHighwayCurvePenalty : kCurvePenalty);
  maxSpeed_toSet = kCruise - static_cast<float>(static_cast<int>(penalty));

  const Vec3 v = body->velocity();
  const float speed = Speed(v);
  const Vec3 u = Direction(v);
  if (inputTorque > 0)
    SetVelocityIfChanged(*body, v,
                         u * (speed + (maxSpeed_toSet - speed) * Clamp01(kDriveRate * dt)));
  else
    SetVelocityIfChanged(*body, v, v + (u * kRestSpeed - v) * Clamp01(kBrakeRate * dt));

  NavigateTowardsWaypoint();
  if (!go) return;  // the path ended here

  // A turn of zero would still mark the car and all its parts moved.
  float yaw =
      !avoidObs && inputSteer != 0 ? inputSteer * (highway ? kHighwayYaw : 1.0f) * steps : 0.0f;
  // Steps taken together turn no further than the waypoint's bearing.
  if (steps > 1) yaw = std::clamp(yaw, -std::fabs(bearing_), std::fabs(bearing_));
  if (yaw != 0 && !gliding_) transform().Rotate({0, yaw, 0});

  float push = 0;
  if (obstacle || obstacleL || obstacleR) {
    if (highway) {
      const Vec3 now = body->velocity();
      SetVelocityIfChanged(*body, now, now * (1 - Clamp01(dt)));
    }
  } else if (inputSteer < 0.5f && maxSpeed_toSet > 0 && inputTorque != 0) {
    // Only towards a positive target: a negative one would push the car backwards. (A push of
    // nothing would only wake a body at rest.)
    push = inputTorque * kPush * maxSpeed_toSet;
    if (!gliding_) body->AddForce(transform().forward() * push, engine::ForceMode::Acceleration);
  }
  if (gliding_) Glide(yaw, push, dt);

  const float spin = Speed(body->velocity()) * kWheelSpin * steps;
  if (spin == 0) return;
  const engine::Object* p = player.get();
  if (!p) return;
  const Vec3 d = p->transform().position() - transform().position();
  if (glm::dot(d, d) >= kWheelsSeenWithin * kWheelsSeenWithin) return;
  Spin(wheel_fl, spin);
  Spin(wheel_rl, spin);
  Spin(wheel_fr, -spin);
  Spin(wheel_rr, -spin);
  Spin(wheel_rl2, -spin);
  Spin(wheel_rr2, -spin);
  if (trailer) {
    Spin(trailer_wheel0, -spin);
    Spin(trailer_wheel1, -spin);
    Spin(trailer_wheel2, -spin);
    Spin(trailer_wheel3, -spin);
  }
}

void AI_Car::NextWaypoint() {
  ++currentWaypoint;
  if (currentWaypoint < static_cast<std::int32_t>(waypoints->size())) return;
  if (closed)
    currentWaypoint = 0;
  else
    KillMe();
}

void AI_Car::NavigateTowardsWaypoint() {
  // The waypoint array is the spawner's: without the spawner there is none.
  if (!waypoints || !trafficScript) return;
  if (currentWaypoint < 0 || currentWaypoint >= static_cast<std::int32_t>(waypoints->size()))
    return;
  const engine::Object* w = (*waypoints)[static_cast<size_t>(currentWaypoint)].get();
  if (!w) {
    NextWaypoint();  // a waypoint that is gone is passed over
    return;
  }
  engine::Transform& self = transform();
  Vec3 target = w->transform().position();
  target.y = self.position().y;
  const Vec3 rel = self.InverseTransformPoint(target);
  const float d = Speed(rel);
  inputSteer = d > kAtWaypoint ? rel.x / d * kSteerGain : 0;
  bearing_ = d > kAtWaypoint ? glm::degrees(std::atan2(rel.x, rel.z)) : 0;

  if (const SemaforPart* head = semafor.get()) {
    if (head->isOn) {
      inputTorque = 1;
      semafor = nullptr;
    } else {
      StopFor();
    }
  } else if (const CaleFerata* crossing = caleferata.get()) {
    if (crossing->traffic_go) {
      inputTorque = 1;
      caleferata = nullptr;
    } else {
      StopFor();
    }
  } else if (const engine::Object* blocker = trecere_pietoni.get()) {
    if (blocker->activeInHierarchy()) {
      StopFor();
    } else {
      inputTorque = 1;
      trecere_pietoni = nullptr;
    }
  } else if (const Lane* l = lane.get()) {
    if (l->occupied) {
      Brake();
    } else {
      inputTorque = 1;
      lane = nullptr;
    }
  } else {
    inputTorque = obstacle || obstacleL || obstacleR ? 0 : 1;
  }

  // Gliding steps may be long: a waypoint just passed close by counts as reached.
  if (d < kReached || (gliding_ && rel.z < 0 && d < kPassedWithin)) NextWaypoint();
}

bool AI_Car::Ray(const engine::Ref<engine::Object>& from, bool moving, bool& flag) {
  const engine::Object* o = from.get();
  if (!o || !world_) {
    flag = false;
    return false;
  }
  const engine::Transform& t = o->transform();
  const auto found = world_->Raycast(t.position(), t.forward(), kRayLength, myLayerMask,
                                     engine::QueryTriggers::Ignore);
  if (found && found->collider) {
    // What stands ahead, for the give-up rule: the bus, or another car (and what that one
    // waits for).
    engine::Object& other = found->collider->object();
    if (engine::Object* p = player.get(); p && &other.transform().root() == &p->transform().root())
      blocked_by_player_ = true;
    else if (!ahead_)
      if (AI_Car* car = CarOf(other); car && car != this) ahead_ = car;
  }
  // A car on its body that stands lets its flag go, and the next frame's ray brings it back;
  // a gliding car looks only every few frames and would creep up in between: it keeps what
  // it saw while it stands.
  if (!found || !moving) {
    flag = found && gliding_;
    return false;
  }
  flag = true;
  RayBrake();
  return true;
}

AI_Car* AI_Car::CarOf(engine::Object& hit) {
  // A car in a queue sees the same one ahead look after look.
  if (&hit != last_hit_.get()) {
    last_hit_ = &hit;
    last_hit_car_ = hit.GetComponentInParent<AI_Car>();
  }
  return last_hit_car_.get();
}

void AI_Car::RayBrake() {
  engine::RigidBody* body = body_.get();
  if (!body) return;
  const Vec3 v = body->velocity();
  if (Speed(v) > 0)
    SetVelocityIfChanged(*body, v, v * (1 - Clamp01(kRayBrakeRate * engine::Time::deltaTime())));
}

void AI_Car::CheckInFront() {
  const engine::RigidBody* body = body_.get();
  const bool moving = body && Speed(body->velocity()) > 0;
  blocked_by_player_ = false;
  ahead_ = nullptr;
  // Most looks find the road ahead empty: when no bounds meet the box round the three rays,
  // none of them is cast.
  if (!world_ || !SomethingToSee()) {
    obstacle = obstacleL = obstacleR = false;
    StopLights(false);
    return;
  }
  Ray(ray_F, moving, obstacle);
  Ray(ray_FL, moving, obstacleL);
  Ray(ray_FR, moving, obstacleR);
  StopLights(obstacle || obstacleL || obstacleR);
}

bool AI_Car::SomethingToSee() const {
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  bool any = false;
  for (const engine::Ref<engine::Object>* from : {&ray_F, &ray_FL, &ray_FR}) {
    const engine::Object* o = from->get();
    if (!o) continue;
    const engine::Transform& t = o->transform();
    const Vec3 a = t.position(), b = a + t.forward() * kRayLength;
    lo = glm::min(lo, glm::min(a, b));
    hi = glm::max(hi, glm::max(a, b));
    any = true;
  }
  return any &&
         world_->AnyBoundsInBox(lo, hi, myLayerMask, engine::QueryTriggers::Ignore, body_.get());
}

bool AI_Car::Queued() const {
  // A jam whose cars see each other round a junction has no signal at its head: the walk
  // ends where it started, or after kQueueLook cars.
  const AI_Car* c = ahead_.get();
  for (int i = 0; i < kQueueLook && c && c != this; ++i, c = c->ahead_.get())
    if (c->WaitingForSignal()) return true;
  return false;
}

bool AI_Car::HeldByPlayer() const {
  // The bus holds this car, or the car at the head of its queue: a queue that the bus holds
  // gives up after kGiveUpSeconds in view too, so that a bus standing in a junction with
  // cars jammed round it is not kept waiting by car after car moving up into the gap.
  const AI_Car* c = this;
  for (int i = 0; i <= kQueueLook && c; ++i, c = c->ahead_.get()) {
    if (c->blocked_by_player_) return true;
    if (i > 0 && c == this) break;
  }
  return false;
}

bool AI_Car::WaitingForSignal() const {
  if (const SemaforPart* head = semafor.get(); head && !head->isOn) return true;
  if (const CaleFerata* crossing = caleferata.get(); crossing && !crossing->traffic_go) return true;
  if (const engine::Object* blocker = trecere_pietoni.get();
      blocker && blocker->activeInHierarchy())
    return true;
  if (const Lane* l = lane.get(); l && l->occupied) return true;
  return false;
}

void AI_Car::LateUpdate() {
  if (DrivePause::on) return;
  // A gliding car is far from anyone's eyes: it looks ahead every few frames and brakes for
  // what it saw in between.
  const engine::Renderer* body_part = main_renderer.get();
  const std::uint32_t every =
      !gliding_ ? 1
                : (body_part && body_part->isVisible() ? kGlideLookEvery : kUnseenGlideLookEvery);
  if (++frame_ % every == 0) {
    CheckInFront();
  } else if (obstacle || obstacleL || obstacleR) {
    RayBrake();
  }
  const engine::Object* p = player.get();
  if (!p) return;
  const double now = engine::Time::time();
  if (lastTime == 0) lastTime = static_cast<float>(now);

  const double e = now - last_update_blinkers;
  const bool lit = e > kBlinkDark;
  if (avarii) {
    SetAll(blinkers_left, lit);
    SetAll(blinkers_right, lit);
  } else if (blinking_left) {
    SetAll(blinkers_left, lit);
  } else if (blinking_right) {
    SetAll(blinkers_right, lit);
  }
  if ((avarii || blinking_left || blinking_right) && e >= kBlinkCycle)
    last_update_blinkers = static_cast<float>(now);

  if (now - lastTime <= kLifetimeCheck) return;
  lastTime = static_cast<float>(now);
  if (!go) return;
  const engine::Renderer* r = main_renderer.get();
  const bool seen = r && r->isVisible();
  const Vec3 here = transform().position();
  const Vec3 d = p->transform().position() - here;
  // A far car out of sight goes, unless it is on its way to the player: the spawner places
  // cars heading for the bus far out on purpose, and they would go before they arrived.
  const float away = glm::length(d);
  const bool nearing = away < last_away_ - kNearing;
  last_away_ = away;
  if (!seen && away > kRemoveBeyond && !nearing) {
    KillMe();
    return;
  }
  const Vec3 moved = here - still_at_;
  if (WaitingForSignal() || Queued() || glm::dot(moved, moved) > kStillMetres * kStillMetres) {
    still_since_ = now;
    still_at_ = here;
    return;
  }
  const double stood = now - still_since_;
  if ((stood > kGiveUpSeconds && (!seen || HeldByPlayer())) || stood > kGiveUpInView) KillMe();
}

void AI_Car::OnTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.tag();
  if (tag == kTagSemaforOn || tag == kTagSemaforOff) {
    semafor = other.object().GetComponent<SemaforPart>();
  } else if (tag == "caleferata_stop") {
    const engine::Transform* parent = other.transform().parent();
    caleferata = parent ? parent->object().GetComponent<CaleFerata>() : nullptr;
  } else if (tag == "traffic_stop_trecere") {
    trecere_pietoni = &other.object();
  } else if (tag == "traffic_blinkL") {
    blinking_left = true;
    blinking_right = false;
  } else if (tag == "traffic_blinkR") {
    blinking_right = true;
    blinking_left = false;
  } else if (tag == "traffic_blinkStop") {
    blinking_left = blinking_right = false;
    SetAll(blinkers_left, false);
    SetAll(blinkers_right, false);
  } else if (tag == "start_lane_check") {
    const CheckLane* check = other.object().GetComponent<CheckLane>();
    lane = check ? check->lane : nullptr;
    checking_lane = true;
  } else if (tag == "lane_check") {
    if (checking_lane) {
      checking_lane = false;
      lane = nullptr;
    }
  }
}

void AI_Car::OnTriggerExit(engine::Collider& other) {
  const std::string& tag = other.tag();
  if (tag == kTagSemaforOn || tag == kTagSemaforOff)
    semafor = nullptr;
  else if (tag == "caleferata_stop" || tag == "caleferata_go")
    caleferata = nullptr;
  else if (tag == "traffic_stop_trecere")
    trecere_pietoni = nullptr;
  else if (tag == "lane_check")
    lane = nullptr;
}

void AI_Car::OnCollisionEnter(const engine::Collision& collision) {
  if (const engine::Object* o = collision.gameObject.get(); o && o->CompareTag("Car"))
    avarii = true;
}

void AI_Car::KillMe() {
  // A car already back in the pool is not counted off again.
  if (!go) return;
  if (engine::RigidBody* body = body_.get()) {
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
  }
  semafor = nullptr;
  lane = nullptr;
  trecere_pietoni = nullptr;
  caleferata = nullptr;
  if (engine::Object* t = trailer.get()) t->transform().SetParent(&transform());
  go = false;
  if (AI_Traffic* spawner = trafficScript.get()) spawner->DecreaseCars();
  const engine::PoolManager* registry = engine().GetModule<engine::PoolManager>();
  engine::SpawnPool* pool = registry ? registry->Find(AI_Traffic::kPool) : nullptr;
  if (pool && pool->IsSpawned(transform()))
    pool->Despawn(transform());
  else
    object().SetActive(false);  // not one of the pool's: off the road all the same
}

}  // namespace game
