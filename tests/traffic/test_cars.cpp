#include "test_cars.h"

#include <fstream>
#include <memory>

#include "engine/assets/json.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/renderer.h"
#include "game/names/layers.h"
#include "game/traffic/ai_traffic.h"
#include "game/traffic/draw_waypoints.h"

namespace traffictest {

using engine::Object;
using engine::Vec3;

namespace {

Object& Child(Object& parent, const std::string& name, const Vec3& at = {0, 0, 0}, float yaw = 0) {
  Object& o = parent.engine().CreateObject(name, &parent.transform());
  o.SetLayer(parent.layer());
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalEulerAngles({0, yaw, 0});
  return o;
}

bool HasTrafficPool(const engine::Json& o) {
  if (const auto c = o.find("components"); c != o.end())
    for (const engine::Json& comp : *c)
      if (comp.value("type", "") == "SpawnPool" && comp.value("poolName", "") == "Traffic")
        return true;
  if (const auto kids = o.find("children"); kids != o.end())
    for (const engine::Json& k : *kids)
      if (HasTrafficPool(k)) return true;
  return false;
}

}  // namespace

Object& BuildCar(engine::Engine& e, const std::string& name) {
  Object& car = e.CreateObject(name);
  car.SetLayer(game::layers::kTraffic);
  car.SetTag("Traffic");
  auto& body = car.AddComponent<engine::RigidBody>();
  body.SetMass(1200);
  // With the road's friction, the drag holds the car near its target speed against the
  // forward push.
  body.SetDrag(0.2f);
  // The car turns itself; nothing it meets turns or tips it.
  body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  auto& box = car.AddComponent<engine::BoxCollider>();
  box.SetSize({kCarWidth, kCarHeight, kCarLength});
  box.SetCenter({0, kCarHeight / 2 + 0.05f, 0});

  Object& shell = Child(car, "Body", {0, kCarHeight / 2 + 0.05f, 0});
  shell.AddComponent<engine::MeshFilter>().SetMesh(
      engine::Primitives::Box({kCarWidth, kCarHeight, kCarLength}));
  auto& paint = shell.AddComponent<engine::MeshRenderer>();
  auto material = std::make_shared<engine::Material>();
  material->color = {0.5f, 0.5f, 0.5f, 1};
  paint.SetSharedMaterial(material);

  auto& ai = car.AddComponent<game::AI_Car>();
  ai.main_renderer = &paint;
  ai.car_color = &paint;
  const float nose = kCarLength / 2 + 0.1f;
  // The corner rays splay a little, to no more than the car's own lane 6 m on.
  ai.ray_F = &Child(car, "ray_F", {0, 0.7f, nose});
  ai.ray_FL = &Child(car, "ray_FL", {-0.6f, 0.7f, nose}, -8);
  ai.ray_FR = &Child(car, "ray_FR", {0.6f, 0.7f, nose}, 8);
  ai.myLayerMask =
      engine::LayerBit(game::layers::kPlayerBus) | engine::LayerBit(game::layers::kRemoteBus) |
      engine::LayerBit(game::layers::kTraffic) | engine::LayerBit(game::layers::kTrains);
  ai.farL = &Child(car, "farL", {-0.6f, 0.6f, nose});
  ai.farR = &Child(car, "farR", {0.6f, 0.6f, nose});
  ai.poz_spate0 = &Child(car, "poz_spate0", {-0.6f, 0.7f, -nose});
  ai.poz_spate1 = &Child(car, "poz_spate1", {0.6f, 0.7f, -nose});
  ai.stop0 = &Child(car, "stop0", {-0.5f, 0.8f, -nose});
  ai.stop1 = &Child(car, "stop1", {0.5f, 0.8f, -nose});
  for (const float z : {nose, -nose}) {
    ai.blinkers_left.emplace_back(&Child(car, "blink_left", {-0.8f, 0.6f, z}));
    ai.blinkers_right.emplace_back(&Child(car, "blink_right", {0.8f, 0.6f, z}));
  }
  ai.wheel_fl = &Child(car, "wheel_fl", {-0.8f, 0.3f, 1.3f});
  ai.wheel_fr = &Child(car, "wheel_fr", {0.8f, 0.3f, 1.3f});
  ai.wheel_rl = &Child(car, "wheel_rl", {-0.8f, 0.3f, -1.3f});
  ai.wheel_rr = &Child(car, "wheel_rr", {0.8f, 0.3f, -1.3f});
  return car;
}

engine::SpawnPool& BuildTrafficPool(engine::Engine& e, int preload, bool persistent) {
  Object& holder = e.CreateObject("Traffic pool");
  if (persistent) e.DontDestroyOnLoad(holder);
  auto& pool = holder.AddComponent<engine::SpawnPool>(std::string(game::AI_Traffic::kPool));
  for (int i = 0; i < game::AI_Traffic::kModels; ++i) {
    std::string name = "traffic";
    name += std::to_string(i);
    pool.AddTemplate(
        name, [name](engine::Engine& en) { return &BuildCar(en, name); }, preload);
  }
  return pool;
}

Object& BuildContainer(engine::Engine& e, const std::vector<Vec3>& points, bool closed,
                       int max_cars, bool highway) {
  Object& c = e.CreateObject("Waypoints");
  auto& settings = c.AddComponent<game::DrawWaypoints>();
  settings.closed = closed;
  settings.max_cars = max_cars;
  settings.Highway = highway;
  for (size_t i = 0; i < points.size(); ++i) {
    // Built by appending: GCC 12 misreads "w" + std::to_string(i) as an overlapping copy.
    std::string name = "w";
    name += std::to_string(i);
    Object& w = e.CreateObject(name, &c.transform());
    w.transform().SetPosition(points[i]);
  }
  return c;
}

bool SceneHasTrafficPool(const std::string& assetRoot) {
  std::ifstream in(assetRoot + "/Scenes/Gameplay.json");
  const engine::Json scene = engine::Json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!scene.is_object() || !scene.contains("objects")) return false;
  for (const engine::Json& o : scene["objects"])
    if (HasTrafficPool(o)) return true;
  return false;
}

}  // namespace traffictest
