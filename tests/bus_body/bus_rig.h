#pragma once
// A small gameplay scene built in code around one bus: a flat ground, the bus (rigid body,
// axles, body component, two doors, one lamp of each kind, three seated figures per
// passenger type, walking points, sounds, sparks), a gameplay controller that builds no
// drive, a few HUD objects, a controller whose display speed the test sets, bus-stop zones
// and the pool of alighting figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/pool/spawn_pool.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/vehicle/axles.h"
#include "game/bus/cam_interior.h"
#include "game/bus/cam_mouse_orbit.h"
#include "game/bus/camera_control.h"
#include "game/bus/door.h"
#include "game/bus/mirror.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/bus/vehicle_light.h"
#include "game/bus/wipers.h"
#include "game/gameplay/bus_stop.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/route.h"

namespace bustest {

using engine::Object;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kTravel = 0.25f;  // the front axle's suspension travel

class BusRig {
 public:
  BusRig();

  // Runs 60 Hz frames for that long.
  void Run(double seconds);
  // Runs frames until the condition holds; false when it did not within the limit.
  template <class F>
  bool RunUntil(F&& done, double limit = 20) {
    for (double t = 0; t < limit; t += kFrame) {
      engine.Tick(kFrame);
      if (done()) return true;
    }
    return false;
  }
  double Now() const { return engine.clock().time(); }

  // Puts the bus at z along the road (the zones lie ahead on it) and lets physics see it.
  void MoveTo(float z);
  // Into the ordinary (or final) stop's zone, at rest: the doors button then works.
  void ArriveAt(Object& zone);
  // Boards n passengers of type tip, as each one reaching its seat reports it.
  void Board(int n, int tip = 0);
  // The HUD as the gameplay controller leaves it when the doors open.
  void HudAsDoorsOpen();
  int Alighted() const;  // figures taken out of the alighting pool

  bool Shown(const Object* o) const { return o && o->activeSelf(); }
  static bool Lit(const game::VehicleLight& lamp);

  engine::Engine engine;
  engine::PhysicsWorld& world;

  game::MainGameplay* main = nullptr;
  game::Route* route = nullptr;
  game::VehicleController* controller = nullptr;
  game::CameraControl* camera = nullptr;
  game::CamInterior* camInterior = nullptr;
  game::CamMouseOrbit* orbit = nullptr;

  Object* bus = nullptr;
  engine::RigidBody* body = nullptr;
  engine::Axles* axles = nullptr;
  game::Vehicle* vehicle = nullptr;
  game::Door* door0 = nullptr;
  game::Door* door1 = nullptr;
  game::VehicleLight *low = nullptr, *high = nullptr, *left = nullptr, *right = nullptr,
                     *brake = nullptr, *reverse = nullptr;
  Object* projection = nullptr;
  engine::Camera* rearCam = nullptr;
  game::Wipers* wipers = nullptr;
  Object* sparks = nullptr;  // the inactive source of the crash sparks
  engine::ParticleSystem* smoke = nullptr;
  engine::AudioSource *blinkSound = nullptr, *airSound = nullptr;

  Object *panelDoors = nullptr, *doorsOpen = nullptr, *doorsClose = nullptr, *cinemaDown = nullptr,
         *cinemaUp = nullptr, *blinkLeftOn = nullptr, *blinkLeftOff = nullptr,
         *blinkRightOn = nullptr, *blinkRightOff = nullptr, *hazardsOn = nullptr,
         *hazardsOff = nullptr;

  Object* stopZone = nullptr;  // an ordinary stop
  Object* finalZone = nullptr;
  engine::SpawnPool* pool = nullptr;

  static constexpr float kStopZ = 40, kFinalZ = 80;
};

}  // namespace bustest
