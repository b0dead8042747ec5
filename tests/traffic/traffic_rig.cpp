#include "traffic_rig.h"

#include <stdexcept>

#include "engine/pool/pool_manager.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "game/names/layers.h"
#include "game/traffic/draw_waypoints.h"

namespace traffictest {

std::vector<Vec3> Straight(const Vec3& from, int count, float step) {
  std::vector<Vec3> out;
  for (int i = 0; i < count; ++i) out.push_back(from + Vec3(0, 0, step * static_cast<float>(i)));
  return out;
}

TrafficRig::TrafficRig(bool renderer) {
  engine.AddModule<engine::PhysicsWorld>();
  engine.AddModule<engine::PoolManager>();
  if (renderer) engine::AddRenderSystem(engine, nullptr);
  Object& ground = engine.CreateObject("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider>().SetSize({3000, 1, 3000});
  pool = &BuildTrafficPool(engine);
  main = &engine.CreateObject("Main");
}

Object& TrafficRig::Player(const Vec3& at) {
  Object& bus = engine.CreateObject("Bus");
  bus.SetTag("Car");
  bus.SetLayer(game::layers::kPlayerBus);
  bus.transform().SetPosition(at);
  auto& box = bus.AddComponent<engine::BoxCollider>();
  box.SetSize({2.5f, 3, 12});
  box.SetCenter({0, 1.6f, 0});
  bus.AddComponent<engine::RigidBody>().SetKinematic(true);
  return bus;
}

void TrafficRig::Camera(const Vec3& at, const Vec3& lookAt) {
  Object& o = engine.CreateObject("Camera");
  o.transform().SetPosition(at);
  o.transform().LookAt(lookAt);
  auto& cam = o.AddComponent<engine::Camera>();
  cam.farClipPlane = 1000;
}

game::AI_Traffic& TrafficRig::Spawner(Object& container, Object& player, float minDist,
                                      float maxDist, int maxCars) {
  const auto* settings = container.GetComponent<game::DrawWaypoints>();
  auto& s = main->AddComponent<game::AI_Traffic>();
  s.Go(container, player, minDist, maxDist, settings && settings->closed,
       settings && settings->Highway, maxCars, false, false);
  return s;
}

game::AI_Traffic& TrafficRig::QuietSpawner(Object& container, Object& player) {
  return Spawner(container, player, 1e6f, 1e6f + 1, -10);
}

game::AI_Car& TrafficRig::StartCar(game::AI_Traffic& spawner, int from, const char* model) {
  engine::Object& w = *spawner.waypoints[static_cast<size_t>(from)];
  const Vec3 at = w.transform().position();
  if (!model) {
    spawner.Spawn(&w, from + 1);
    for (game::AI_Car* car : engine.FindObjectsOfType<game::AI_Car>())
      if (car->go && glm::length(car->transform().position() - at) < 0.5f) return *car;
    throw std::runtime_error("no car was spawned");
  }
  // As the spawner does it, with the model named.
  w.transform().LookAt(spawner.waypoints[static_cast<size_t>(from + 1)]->transform().position());
  engine::Transform* t = pool->Spawn(model, at + Vec3(0, 0.1f, 0), w.transform().rotation());
  if (!t) throw std::runtime_error("the pool gave no car");
  auto& car = *t->object().GetComponent<game::AI_Car>();
  ++spawner.totalCars;
  car.Initiate(spawner, spawner.closedTrack, spawner.waypoints, from + 1, *spawner.truck,
               spawner.highway, spawner.headlights_on);
  return car;
}

void TrafficRig::Run(double seconds) {
  const int frames = static_cast<int>(seconds / kFrame + 0.5);
  for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
}

int TrafficRig::CarsOnRoad() const {
  return pool->SpawnedCount();
}

}  // namespace traffictest
