#pragma once
// The body of the player's bus: its doors, the passengers seated inside, its lamps, horn and
// body sounds, wipers, mirrors, kneeling at stops, and its reactions to the world (bus-stop,
// traffic-light and level-crossing zones, collisions). It neither drives (VehicleController)
// nor scores (MainGameplay): every scoring event is handed to the gameplay controller.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Axles;
class AudioSource;
class Camera;
class ParticleSystem;
class Object;
class Transform;
}  // namespace engine

namespace game {

class Door;
class BusReports;
class Mirror;
class StopZone;
class VehicleLight;
class Wipers;

class Vehicle : public engine::Component {
 public:
  static constexpr int kSeatGroups = 7;

  // Wiring (run time): the drive the bus reports to (the scene's gameplay controller), set
  // by the drive set-up right after the bus is created; the axle set on the same object,
  // taken at creation.
  engine::Ref<BusReports> main;
  engine::Ref<engine::Axles> axles;

  // Bus-stop state (run time).
  engine::Ref<engine::Object> bus_stop;  // the zone's object while inside one
  bool entered_bus_collider = false;     // inside a zone, not yet at rest there
  bool entered_bus_stop = false;         // at rest inside a zone: the doors button works
  bool bus_doors_opened = false;
  bool closedoors = false;  // told to close; waiting for door 0 before leaving
  std::int32_t sec_to_next = 0;

  // Doors (template data).
  std::vector<engine::Ref<Door>> doors;  // at least one; door 0 decides when a stop is over
  engine::Ref<engine::AudioSource> sound_door_open;
  engine::Ref<engine::AudioSource> sound_door_close;

  // Passengers aboard.
  std::int32_t passengers_onboard = 0;
  std::int32_t pass_to_exit = 0;
  bool pass_exiting = false;
  float pass_exit_lateupdate = 0;
  std::int32_t temp_entered = 0;
  // Seated figures per passenger type 0..6 (template data, at least three each, hidden at start).
  std::vector<engine::Ref<engine::Object>> passengers_sit_tip0, passengers_sit_tip1,
      passengers_sit_tip2, passengers_sit_tip3, passengers_sit_tip4, passengers_sit_tip5,
      passengers_sit_tip6;
  std::int32_t pass_sit_index_0 = 0, pass_sit_index_1 = 0, pass_sit_index_2 = 0,
               pass_sit_index_3 = 0, pass_sit_index_4 = 0, pass_sit_index_5 = 0,
               pass_sit_index_6 = 0;
  std::vector<engine::Ref<engine::Object>> passenger_steps;  // 4 points, kerb to seats
  engine::Ref<engine::Object> exit_spawn_point;
  std::vector<engine::Ref<engine::Object>> exit_steps;  // 4 points, door to kerb
  engine::Ref<engine::AudioSource> sound_passengers;

  // Lamps and signals (template data).
  std::vector<engine::Ref<VehicleLight>> low_beam, high_beam, stops, blinkers_left, blinkers_right,
      rear_lights;
  engine::Ref<engine::Object> projection_light;  // carries the headlight Projector
  std::int32_t headlight_phase = 0;              // 0 off, 1 low, 2 high
  bool leftBlinkers = false, rightBlinkers = false, hazards = false;
  float last_update_blinkers = 0;
  engine::Ref<engine::AudioSource> sound_blink;
  engine::Ref<engine::AudioSource> sound_reverse;

  // Other body features (template data unless marked).
  engine::Ref<engine::AudioSource> sound_horn;
  std::vector<engine::Ref<engine::AudioSource>> sounds_air;  // at least one
  bool air_trigger_speed = false;                            // run time
  engine::Ref<engine::ParticleSystem> smoke_system;
  engine::Ref<engine::Object> crash_particles;  // sparks copied at each contact point
  engine::Ref<engine::AudioSource> start_engine;
  std::int32_t suspensions_dir = 0;  // -1 lowering, 0 still, 1 raising (run time)
  float init_suspensionTravel = 0;   // run time
  std::vector<engine::Ref<Mirror>> mirrors;
  engine::Ref<engine::Camera> RearCam;
  engine::Ref<Wipers> wipers;
  engine::Ref<engine::Object> interiorRain;
  engine::Ref<engine::Object> stop_cam_pos;
  float distance = 0;  // metres driven this drive (run time)
  engine::Vec3 prevPosition{0, 0, 0};
  float last_update_crash = 0, last_update_red = 0;

  // Operations.
  void BusDoors();
  void AddPassengerSitDown(int tip);
  int GetPassengerToExit();
  void PassengerExitBus(bool all);
  void HideSitPassengers();
  void Headlights(int phase);
  int HeadlightSwitch();
  void TurnSignals(int dir);
  void Blinkers(int dir, bool b);
  void Hazards();
  void HazardLights(bool on);
  void StopLights(bool on);
  void RearLights(bool on);
  void Horn(bool on);
  void WiperSwitch();
  // on: the view is inside the bus; planar: from the driver's seat, where the mirrors with a
  // planar reflection show it (elsewhere they are too small to be worth their own pass and
  // show the rear camera's image).
  void SwitchMirrors(bool on, bool planar = false);
  void SwitchRain(bool on);
  void Suspensions(bool lower);

  // Seat group t (0..6) and its shown-figure counter.
  std::vector<engine::Ref<engine::Object>>& SeatGroup(int t);
  std::int32_t& SeatIndex(int t);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("doors", &Vehicle::doors);
    f.Field("sound_door_open", &Vehicle::sound_door_open);
    f.Field("sound_door_close", &Vehicle::sound_door_close);
    f.Field("passengers_sit_tip0", &Vehicle::passengers_sit_tip0);
    f.Field("passengers_sit_tip1", &Vehicle::passengers_sit_tip1);
    f.Field("passengers_sit_tip2", &Vehicle::passengers_sit_tip2);
    f.Field("passengers_sit_tip3", &Vehicle::passengers_sit_tip3);
    f.Field("passengers_sit_tip4", &Vehicle::passengers_sit_tip4);
    f.Field("passengers_sit_tip5", &Vehicle::passengers_sit_tip5);
    f.Field("passengers_sit_tip6", &Vehicle::passengers_sit_tip6);
    f.Field("passenger_steps", &Vehicle::passenger_steps);
    f.Field("exit_spawn_point", &Vehicle::exit_spawn_point);
    f.Field("exit_steps", &Vehicle::exit_steps);
    f.Field("sound_passengers", &Vehicle::sound_passengers);
    f.Field("low_beam", &Vehicle::low_beam);
    f.Field("high_beam", &Vehicle::high_beam);
    f.Field("stops", &Vehicle::stops);
    f.Field("blinkers_left", &Vehicle::blinkers_left);
    f.Field("blinkers_right", &Vehicle::blinkers_right);
    f.Field("rear_lights", &Vehicle::rear_lights);
    f.Field("projection_light", &Vehicle::projection_light);
    f.Field("sound_blink", &Vehicle::sound_blink);
    f.Field("sound_reverse", &Vehicle::sound_reverse);
    f.Field("sound_horn", &Vehicle::sound_horn);
    f.Field("sounds_air", &Vehicle::sounds_air);
    f.Field("smoke_system", &Vehicle::smoke_system);
    f.Field("crash_particles", &Vehicle::crash_particles);
    f.Field("start_engine", &Vehicle::start_engine);
    f.Field("mirrors", &Vehicle::mirrors);
    f.Field("RearCam", &Vehicle::RearCam);
    f.Field("wipers", &Vehicle::wipers);
    f.Field("interiorRain", &Vehicle::interiorRain);
    f.Field("stop_cam_pos", &Vehicle::stop_cam_pos);
  }

 private:
  // Steps of the per-frame and per-physics-step work, in the order they run.
  void CheckArrival();
  void CheckDeparture();
  void StepAlighting();
  void StepBlinkers();
  void StepBodyEffects();
  void StepKneeling();

  // The stop whose zone the bus is in, if the zone belongs to one.
  StopZone* CurrentStop() const;
  void OpenDoorsAtStop();
  void CloseDoorsAtStop();
  void SpawnAlightingFigure(int tip);
  void SpawnSparks(const engine::Vec3& at) const;
  // The controller's display speed, 0 without a controller.
  float Speed() const;

  // Closing waits for an interstitial's close; an advert that fails to show never reports
  // one, so the wait also ends when the ads manager has nothing on screen or pending.
  bool awaiting_interstitial_ = false;
};

}  // namespace game
