#pragma once
// A flat world for the traffic: a large ground, the "Traffic" pool of stand-in cars, the
// player's bus as a kinematic box (tagged "Car", on the bus's layer), waypoint containers and
// their spawners on a controller object, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/pool/spawn_pool.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_traffic.h"
#include "test_cars.h"

namespace traffictest {

using engine::Object;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

// Points every `step` metres from `from` along +z.
std::vector<Vec3> Straight(const Vec3& from, int count, float step = 6);

class TrafficRig {
 public:
  // With `renderer`, the null render system culls for the visibility test; the camera, when
  // asked for, looks along +z from the origin.
  explicit TrafficRig(bool renderer = false);

  Object& Player(const Vec3& at);
  void Camera(const Vec3& at, const Vec3& lookAt);
  game::AI_Traffic& Spawner(Object& container, Object& player, float minDist = 100,
                            float maxDist = 250, int maxCars = 3);
  // A car put on the spawner's path at waypoint `from`, heading for `from` + 1: by the
  // spawner's own Spawn (a random model), or as Spawn does it with the model named (so that
  // a car given back is the one taken again).
  game::AI_Car& StartCar(game::AI_Traffic& spawner, int from, const char* model = nullptr);
  // A spawner that puts no car anywhere by itself, for starting cars by hand.
  game::AI_Traffic& QuietSpawner(Object& container, Object& player);

  void Run(double seconds);
  template <class F>
  bool RunUntil(F&& done, double limit) {
    for (double t = 0; t < limit; t += kFrame) {
      engine.Tick(kFrame);
      if (done()) return true;
    }
    return false;
  }
  int CarsOnRoad() const;
  double Now() const { return engine.clock().time(); }

  engine::Engine engine;
  engine::SpawnPool* pool = nullptr;
  Object* main = nullptr;  // carries the spawners
};

inline engine::RigidBody& Body(const game::AI_Car& car) {
  return *car.object().GetComponent<engine::RigidBody>();
}
inline float Forward(const game::AI_Car& car) {
  return glm::dot(Body(car).velocity(), car.transform().forward());
}

}  // namespace traffictest
