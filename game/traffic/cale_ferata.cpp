#include "game/traffic/cale_ferata.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/names/layers.h"
#include "game/profile/drive_pause.h"

namespace game {

KB_COMPONENT(CaleFerata)

namespace {

constexpr const char* kTagStop = "caleferata_stop";
constexpr const char* kTagGo = "caleferata_go";
constexpr const char* kTagTrain = "train";
constexpr float kLoweredAngle = 5;    // degrees: the lowering ends at or below this
constexpr float kRaisedAngle = 85;    // degrees: the rising ends, and the road opens, at this
constexpr float kRaiseStep = 2;       // degrees added every frame while rising
constexpr float kTrainPush = 30;      // m/s², along the train's up axis, once a frame
constexpr float kTrainTopSpeed = 15;  // m/s

float LocalZ(const engine::Object& arm) {
  return arm.transform().localEulerAngles().z;
}

void SetLocalZ(engine::Object& arm, float z) {
  engine::Vec3 e = arm.transform().localEulerAngles();
  e.z = z;
  arm.transform().SetLocalEulerAngles(e);
}

}  // namespace

void CaleFerata::Awake() {
  // A train runs on rails of its own through the scenery and the traffic: on its layer it
  // meets only the ground layer's zones (this crossing's trigger among them; the train rides
  // clear of the ground itself), the buses and other trains.
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine());
  for (int layer = 0; layer < 32; ++layer) {
    if (layer == layers::kGround || layer == layers::kTrains || layer == layers::kPlayerBus ||
        layer == layers::kRemoteBus)
      continue;
    world.IgnoreLayerCollision(layers::kTrains, layer);
  }
}

void CaleFerata::Start() {
  std::string missing;
  const auto need = [&missing](const engine::Ref<engine::Object>& ref, const char* field) {
    if (!ref) missing += std::string(missing.empty() ? "" : ", ") + field;
  };
  need(dont_cross0, "dont_cross0");
  need(dont_cross1, "dont_cross1");
  need(bariera0, "bariera0");
  need(bariera1, "bariera1");
  need(train, "train");
  if (!missing.empty())
    engine::Log::Errorf("CaleFerata '{}': no {} in the crossing's data; the crossing runs without",
                        name(), missing);
  else if (!train->GetComponent<engine::RigidBody>())
    engine::Log::Errorf("CaleFerata '{}': the train '{}' has no RigidBody; it will not move",
                        name(), train->name());
}

void CaleFerata::Initiate() {
  if (already_done) return;
  already_done = true;
  close_barriers = true;
  train_go = true;
  TagStopColliders(kTagStop);
  traffic_go = false;
}

void CaleFerata::TagStopColliders(const char* tag) {
  for (const auto* stop : {&dont_cross0, &dont_cross1})
    if (engine::Object* o = stop->get()) o->SetTag(tag);
}

std::optional<float> CaleFerata::TestedAngle() const {
  if (const engine::Object* arm = bariera1.get()) return LocalZ(*arm);
  return std::nullopt;
}

void CaleFerata::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(kTagTrain)) return;
  // The train is through the road: the barriers rise. A train that comes before they are
  // fully down ends their lowering here, or both laws would pull against each other every
  // frame and hold the arms half-way with the road closed for good.
  open_barriers = true;
  close_barriers = false;
}

void CaleFerata::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(kTagTrain)) return;
  train_go = false;
  engine::Object* gone = train.get();
  if (!gone) gone = &other.object();
  engine().Destroy(*gone);
}

void CaleFerata::LateUpdate() {
  if (DrivePause::on) return;
  if (close_barriers) LowerBarriers(engine().clock().deltaTime());
  if (open_barriers) RaiseBarriers();
  if (train_go) PushTrain();
}

void CaleFerata::LowerBarriers(float dt) {
  // An exponential approach to 0 at a rate of 1 per second.
  const float k = std::clamp(dt, 0.0f, 1.0f);
  for (const auto* ref : {&bariera0, &bariera1})
    if (engine::Object* arm = ref->get()) {
      const float z = LocalZ(*arm);
      SetLocalZ(*arm, z + (0 - z) * k);
    }
  const std::optional<float> z = TestedAngle();
  if (!z || *z <= kLoweredAngle) close_barriers = false;
}

void CaleFerata::RaiseBarriers() {
  for (const auto* ref : {&bariera0, &bariera1})
    if (engine::Object* arm = ref->get()) SetLocalZ(*arm, LocalZ(*arm) + kRaiseStep);
  const std::optional<float> z = TestedAngle();
  if (z && *z < kRaisedAngle) return;
  open_barriers = false;
  TagStopColliders(kTagGo);
  traffic_go = true;
}

void CaleFerata::PushTrain() {
  engine::Object* t = train.get();
  if (!t) return;
  engine::RigidBody* body = t->GetComponent<engine::RigidBody>();
  if (!body) return;
  body->AddForce(t->transform().up() * kTrainPush, engine::ForceMode::Acceleration);
  const engine::Vec3 v = body->velocity();
  const float speed = glm::length(v);
  if (speed > kTrainTopSpeed) body->SetVelocity(v * (kTrainTopSpeed / speed));
}

}  // namespace game
