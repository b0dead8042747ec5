// The rest of the bus body: kneeling at stops, collisions (sparks and the crash report),
// odometer, air-brake hiss, exhaust smoke, horn, wipers switch, mirrors and interior rain.
#include <cmath>

#include "engine/assets/object_template.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/vehicle/axles.h"
#include "game/bus/bus_reports.h"
#include "game/bus/cam_interior.h"
#include "game/bus/cam_mouse_orbit.h"
#include "game/bus/camera_control.h"
#include "game/bus/mirror.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_detail.h"
#include "game/bus/wipers.h"
#include "game/names/layers.h"
#include "game/profile/level.h"

namespace game {

namespace {

constexpr float kKneelFactor = 0.35f;  // kneeling travel as a share of the normal travel
constexpr float kKneelTolerance = 0.01f;
constexpr float kSparkLife = 2;      // seconds a copy of the sparks lives
constexpr float kCrashInterval = 1;  // seconds between two crash reports
constexpr float kCrashShake = 0.5f;
constexpr float kAirArmSpeed = 15;  // above this a later stop hisses
constexpr float kRestSpeed = 1;
constexpr float kSmokeMin = 8, kSmokeMax = 15;

}  // namespace

void Vehicle::Suspensions(bool lower) {
  suspensions_dir = lower ? -1 : 1;
}

void Vehicle::StepKneeling() {
  if (suspensions_dir == 0) return;
  engine::Axles* const a = axles.get();
  if (!a) return;
  const std::vector<engine::Wheel*> wheels = a->allWheels();
  if (wheels.empty()) return;
  const float k = engine::Clamp01(engine::Time::deltaTime() * 0.5f);
  if (suspensions_dir == -1) {
    const float target = init_suspensionTravel * kKneelFactor;
    for (engine::Wheel* w : wheels)
      w->suspensionTravel = engine::Lerp(w->suspensionTravel, target, k);
    if (wheels.front()->suspensionTravel <= target + kKneelTolerance) suspensions_dir = 0;
  } else if (suspensions_dir == 1) {
    const float target = init_suspensionTravel;
    for (engine::Wheel* w : wheels)
      w->suspensionTravel = engine::Lerp(w->suspensionTravel, target, k);
    if (wheels.front()->suspensionTravel >= target - kKneelTolerance) {
      suspensions_dir = 0;
      for (engine::Wheel* w : wheels) w->suspensionTravel = target;
    }
  }
}

void Vehicle::OnCollisionEnter(const engine::Collision& collision) {
  const engine::Object* other = collision.gameObject.get();
  // The ground, the roads and the zones are driven over and through; only solid things crash.
  if (!other || other->layer() == layers::kGround) return;
  for (const engine::ContactPoint& contact : collision.contacts) {
    SpawnSparks(contact.point);
    if (Level::free_ride != 0) continue;
    const float now = vehicle_detail::Now();
    if (now - last_update_crash <= kCrashInterval) continue;
    BusReports* const m = main.get();
    if (!m) continue;
    vehicle_detail::Guarded(*this, "MainGameplay.Crash", [m] { m->Crash(); });
    last_update_crash = now;
    if (passengers_onboard > 0)
      vehicle_detail::Guarded(*this, "MainGameplay.PlayScarySounds", [m] { m->PlayScarySounds(); });
    if (CameraControl* cam = m->Camera()) {
      const CamInterior* interior = cam->m_camInt.get();
      if (!(interior && interior->enabled()))
        if (CamMouseOrbit* orbit = cam->m_scrMouseOrbit.get()) orbit->shake = kCrashShake;
    }
  }
}

void Vehicle::SpawnSparks(const engine::Vec3& at) const {
  engine::Object* const source = crash_particles.get();
  if (!source) return;
  engine::Object* const copy = engine::Instantiate(*source, at, engine::Quat{1, 0, 0, 0});
  if (!copy) return;
  copy->SetActive(true);
  // A short life, so that the sparks of a long drive do not pile up.
  engine().Destroy(*copy, kSparkLife);
}

void Vehicle::StepBodyEffects() {
  // Odometer.
  const engine::Vec3 position = transform().position();
  distance += glm::distance(position, prevPosition);
  prevPosition = position;

  // One air-brake hiss after each stop from speed, forwards or in reverse: a bus reversing
  // at 3 km/h is not at rest.
  const float speed = Speed();
  const float pace = std::abs(speed);
  if (pace > kAirArmSpeed) air_trigger_speed = true;
  if (pace < kRestSpeed && air_trigger_speed) {
    if (!sounds_air.empty()) {
      const int i = engine::Random::Range(0, static_cast<int>(sounds_air.size()));
      vehicle_detail::Play(sounds_air[static_cast<size_t>(i)]);
    }
    air_trigger_speed = false;
  }

  // Exhaust smoke while pulling away.
  if (engine::ParticleSystem* smoke = smoke_system.get()) {
    const bool wanted = speed > kSmokeMin && speed < kSmokeMax;
    if (wanted && !smoke->isPlaying())
      smoke->Play();
    else if (!wanted && smoke->isPlaying())
      smoke->Stop();
  }
}

void Vehicle::Horn(bool on) {
  if (on)
    vehicle_detail::Play(sound_horn);
  else
    vehicle_detail::Stop(sound_horn);
}

void Vehicle::WiperSwitch() {
  Wipers* const w = wipers.get();
  if (!w || w->wipering < 0 || w->wipering > 2) return;
  w->wipering = (w->wipering + 1) % 3;
  w->returned_wipers = false;
}

void Vehicle::SwitchMirrors(bool on, bool planar) {
  // The rear camera renders only while some mirror shows its image.
  bool allOwnPasses = !mirrors.empty();
  for (const auto& m : mirrors) {
    Mirror* mirror = m.get();
    if (!mirror || !mirror->SwitchMirrors(on, planar)) allOwnPasses = false;
  }
  if (engine::Camera* cam = RearCam.get()) cam->SetEnabled(on && !allOwnPasses);
}

void Vehicle::SwitchRain(bool on) {
  if (BusReports* m = main.get()) m->ShowInteriorRain(on);
}

}  // namespace game
