#include "game/multiplayer/multiplayer_controller.h"

#include <cmath>
#include <variant>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/rigid_body.h"
#include "game/bus/bus_lamps.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_light.h"
#include "game/multiplayer/room_drive.h"
#include "game/multiplayer/room_message.h"

namespace game {

KB_COMPONENT(MultiplayerController)

namespace {

// Normalised linear interpolation along the shorter way round.
engine::Quat Nlerp(const engine::Quat& a, engine::Quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  const engine::Quat q = a * (1 - t) + b * t;
  const float len = glm::length(q);
  return len > 1e-6f ? q / len : b;
}

void Spin(const engine::Ref<engine::Object>& wheel, float degrees) {
  if (engine::Object* w = wheel.get()) w->transform().Rotate({degrees, 0, 0});
}

}  // namespace

std::vector<std::uint8_t> MultiplayerController::Identify(const std::vector<std::uint8_t>& bytes) {
  return bytes.empty() ? std::vector<std::uint8_t>{}
                       : std::vector<std::uint8_t>(bytes.begin() + 1, bytes.end());
}

void MultiplayerController::Awake() {
  main = engine::Object::Find("Main");
  body_ = object().GetComponent<engine::RigidBody>();
  if (engine::RigidBody* b = body_.get()) {
    // The marker's place relative to the body: the marker sits in the model where the mass is.
    if (const engine::Object* com = CenterOfMass.get())
      b->SetCenterOfMass(transform().InverseTransformPoint(com->transform().position()));
  }
  syncPosition = transform().position();
  syncRotation = transform().rotation();
  syncVelocity = {0, 0, 0};
  lastPosition_ = syncPosition;
}

void MultiplayerController::Start() {
  Blinkers(0, false);
  Headlights(0);
  RearLights(false);
  StopLights(false);
}

void MultiplayerController::OnMessageReceived(const std::string& senderParticipantId,
                                              const std::vector<std::uint8_t>& byteArray) {
  if (senderParticipantId.empty() || senderParticipantId != participant_id) return;
  const ParsedRoomMessage parsed = ParseRoomMessage(byteArray);
  const RoomMessage* m = std::get_if<RoomMessage>(&parsed);
  if (!m) return;
  switch (m->type) {
    case RoomMessageType::Position:
      syncPosition = m->vector;
      break;
    case RoomMessageType::Rotation:
      syncRotation = engine::QuatFromEuler(m->vector);
      break;
    case RoomMessageType::Velocity:
      syncVelocity = m->vector;
      break;
    case RoomMessageType::Indicators:
      leftBlinkers = m->first != 0;
      rightBlinkers = m->second != 0;
      break;
    case RoomMessageType::Headlights:
      headlight_phase = m->first;
      HeadlightSwitch();
      break;
    case RoomMessageType::BrakeLights:
      StopLights(m->first != 0);
      break;
    case RoomMessageType::Horn:
      Horn(m->first != 0);
      break;
    default:
      break;  // the room's bookkeeping reads announcements, names and XP
  }
}

void MultiplayerController::Blinkers(int dir, bool b) {
  if (dir == -1) {
    TurnAll(blinkers_left, b);
  } else if (dir == 1) {
    TurnAll(blinkers_right, b);
  } else if (dir == 0) {
    TurnAll(blinkers_left, false);
    TurnAll(blinkers_right, false);
    leftBlinkers = false;
    rightBlinkers = false;
  }
}

void MultiplayerController::TurnSignals(int dir) {
  if (dir == 1) {
    Blinkers(-1, false);
    leftBlinkers = false;
    rightBlinkers = true;
  } else if (dir == -1) {
    Blinkers(1, false);
    leftBlinkers = true;
    rightBlinkers = false;
  } else if (dir == 0) {
    Blinkers(0, false);
  }
}

void MultiplayerController::Headlights(int phase) {
  ShowHeadlightPhase(phase, projection_light.get(), low_beam, high_beam);
  headlight_phase = phase;
}

int MultiplayerController::HeadlightSwitch() {
  if (headlight_phase >= 0 && headlight_phase <= 2) Headlights(headlight_phase);
  return headlight_phase;
}

void MultiplayerController::StopLights(bool on) {
  TurnAll(stops, on);
}

void MultiplayerController::RearLights(bool on) {
  TurnAll(rear_lights, on);
}

void MultiplayerController::Horn(bool on) {
  engine::AudioSource* horn = sound_horn.get();
  if (!horn) return;
  if (on && !horn->isPlaying())
    horn->Play();
  else if (!on)
    horn->Stop();
}

const engine::Transform* MultiplayerController::LocalBus() const {
  const engine::Object* m = main.get();
  const RoomDrive* drive = m ? m->GetComponent<RoomDrive>() : nullptr;
  const Vehicle* bus = drive ? drive->LocalBus() : nullptr;
  return bus ? &bus->transform() : nullptr;
}

void MultiplayerController::Settle() {
  transform().SetPositionAndRotation(syncPosition, syncRotation);
  lastPosition_ = syncPosition;
}

void MultiplayerController::LateUpdate() {
  const engine::Transform* local = LocalBus();
  const float d = local ? glm::distance(transform().position(), local->position())
                        : std::numeric_limits<float>::infinity();
  Follow(d);
  const engine::Vec3 now = transform().position();
  const float dt = engine::Time::deltaTime();
  engine::RigidBody* body = body_.get();
  // A kinematic replica is moved by its transform, which gives its body no velocity of its
  // own: its speed is how far it moved this frame.
  const float speed = body && !body->isKinematic() ? glm::length(body->velocity())
                      : dt > 0                     ? glm::distance(now, lastPosition_) / dt
                                                   : 0.0f;
  lastPosition_ = now;
  if (d < kWheelDistance) SpinWheels(speed);
  StepIndicators();
}

void MultiplayerController::Follow(float distance) {
  engine::RigidBody* body = body_.get();
  if (distance > kTouchDistance || !body) {
    if (body && !body->isKinematic()) body->SetKinematic(true);
    engine::Transform& t = transform();
    t.SetPositionAndRotation(t.position() + (syncPosition - t.position()) * kSmoothing,
                             Nlerp(t.rotation(), syncRotation, kSmoothing));
    return;
  }
  // The buses touch: the replica takes part in the collision as a body of its own.
  if (body->isKinematic()) body->SetKinematic(false);
  body->SetPosition(body->position() + (syncPosition - body->position()) * kSmoothing);
  body->SetRotation(Nlerp(body->rotation(), syncRotation, kSmoothing));
  body->SetVelocity(body->velocity() + (syncVelocity - body->velocity()) * kSmoothing);
}

void MultiplayerController::SpinWheels(float speed) {
  const float degrees = std::fabs(speed) * kWheelDegrees;
  Spin(Wheel_FL, degrees);
  Spin(Wheel_RL, degrees);
  // The right wheels face the other way: turning backwards about their own axis rolls them on.
  Spin(Wheel_FR, -degrees);
  Spin(Wheel_RR, -degrees);
}

void MultiplayerController::StepIndicators() {
  const bool lit = BlinkLit(static_cast<float>(engine::Time::time()), last_update_blinkers);
  // Both flags are the hazard lights: both sides blink together.
  if (leftBlinkers) Blinkers(-1, lit);
  if (rightBlinkers) Blinkers(1, lit);
}

}  // namespace game
