#pragma once
// The replica of a remote player's bus ("VehiclesMultiplayer/busN"): follows the position,
// rotation and velocity its participant reports, a tenth of the way each frame (kinematic,
// or dynamic while it touches the player's bus), spins its wheels while near the player, and
// mirrors the participant's indicators, headlights, brake lights and horn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/text_mesh.h"
#include "game/bus/vehicle_light.h"

namespace game {

class MultiplayerController : public engine::Component {
 public:
  // The share of the way to the reported state covered each frame.
  static constexpr float kSmoothing = 0.1f;
  // Closer than this to the player's bus the replica is a dynamic body (the buses touch).
  static constexpr float kTouchDistance = 1.0f;
  // Wheels are spun only this near the player.
  static constexpr float kWheelDistance = 50.0f;
  // Degrees a wheel turns per frame for each m/s.
  static constexpr float kWheelDegrees = 4.5f;

  // Run time.
  engine::Ref<engine::Object> main;  // the object named "Main", found at creation
  std::string participant_id;        // set by MultiplayerMain
  engine::Vec3 syncPosition{0, 0, 0};
  engine::Quat syncRotation{1, 0, 0, 0};
  engine::Vec3 syncVelocity{0, 0, 0};
  float last_update_blinkers = 0;
  bool leftBlinkers = false, rightBlinkers = false;
  std::int32_t headlight_phase = 0;

  // Template data.
  engine::Ref<engine::Object> CenterOfMass;
  engine::Ref<engine::TextMesh> player_name;
  engine::Ref<engine::AudioSource> sound_horn;
  engine::Ref<engine::Object> projection_light;
  std::vector<engine::Ref<VehicleLight>> stops, blinkers_left, blinkers_right, low_beam, high_beam,
      rear_lights;
  engine::Ref<engine::Object> Wheel_FL, Wheel_FR, Wheel_RL, Wheel_RR;

  void OnMessageReceived(const std::string& senderParticipantId,
                         const std::vector<std::uint8_t>& byteArray);
  // The payload: every byte but the first.
  static std::vector<std::uint8_t> Identify(const std::vector<std::uint8_t>& bytes);

  void Blinkers(int dir, bool b);
  void TurnSignals(int dir);
  void Headlights(int phase);
  int HeadlightSwitch();
  void StopLights(bool on);
  void RearLights(bool on);
  void Horn(bool on);

  // Puts the replica at its reported pose at once (the room is ending; no frame follows).
  void Settle();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("CenterOfMass", &MultiplayerController::CenterOfMass);
    f.Field("player_name", &MultiplayerController::player_name);
    f.Field("sound_horn", &MultiplayerController::sound_horn);
    f.Field("projection_light", &MultiplayerController::projection_light);
    f.Field("stops", &MultiplayerController::stops);
    f.Field("blinkers_left", &MultiplayerController::blinkers_left);
    f.Field("blinkers_right", &MultiplayerController::blinkers_right);
    f.Field("low_beam", &MultiplayerController::low_beam);
    f.Field("high_beam", &MultiplayerController::high_beam);
    f.Field("rear_lights", &MultiplayerController::rear_lights);
    f.Field("Wheel_FL", &MultiplayerController::Wheel_FL);
    f.Field("Wheel_FR", &MultiplayerController::Wheel_FR);
    f.Field("Wheel_RL", &MultiplayerController::Wheel_RL);
    f.Field("Wheel_RR", &MultiplayerController::Wheel_RR);
  }

 private:
  // The player's bus, through the drive; null without one.
  const engine::Transform* LocalBus() const;
  void Follow(float distance);
  void SpinWheels(float speed);
  void StepIndicators();

  engine::Ref<engine::RigidBody> body_;
  engine::Vec3 lastPosition_{0, 0, 0};
};

}  // namespace game
