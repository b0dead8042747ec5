#include "police_rig.h"

#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/render/rendering.h"
#include "game/names/layers.h"

namespace policetest {

PoliceRig::PoliceRig() : world(engine::PhysicsWorld::Of(engine)) {
  engine.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
  engine::AddRenderSystem(engine, nullptr);
  // A flat road in 40 m tiles, its top face through the origin.
  Object& ground = engine.CreateObject("Ground");
  for (int i = -2; i <= 2; ++i)
    for (int j = -3; j <= 8; ++j) {
      Object& tile = engine.CreateObject("Tile", &ground.transform());
      tile.transform().SetLocalPosition({i * 40.0f, -1, j * 40.0f});
      tile.AddComponent<engine::BoxCollider>().SetSize({40, 2, 40});
    }
  drive = &engine.CreateObject("Main").AddComponent<StandInDrive>();
  // The bus: a box that floats a little above the road, so that only what the test sets
  // moves it.
  busObject = &engine.CreateObject("Bus");
  busObject->SetTag("Car");
  busObject->SetLayer(game::layers::kPlayerBus);
  busObject->transform().SetPosition({30, 0, 0});
  busBody = &busObject->AddComponent<engine::RigidBody>();
  busBody->SetMass(12000);
  busBody->SetUseGravity(false);
  busBody->SetDrag(0);
  busBody->SetConstraints(engine::RigidbodyConstraints::FreezePositionY |
                          engine::RigidbodyConstraints::FreezeRotation);
  auto& box = busObject->AddComponent<engine::BoxCollider>();
  box.SetCenter({0, 1.75f, 0});
  box.SetSize({2.55f, 2.9f, 12});
  {
    const engine::Engine::ConstructionScope scope(engine);
    drive->controller = &busObject->AddComponent<game::VehicleController>();
    drive->bus = &busObject->AddComponent<game::Vehicle>();
  }
  // Neither drives nor reports: the test sets what they would show.
  drive->controller->SetEnabled(false);
  drive->bus->SetEnabled(false);
}

std::vector<Vec3> PoliceRig::Line(float x, float z0, float z1) {
  std::vector<Vec3> out;
  for (float z = z0; z <= z1 + 1e-3f; z += 5) out.push_back({x, 0, z});
  return out;
}

game::SpecialCar& PoliceRig::Start(const std::string& path, const std::vector<Vec3>& points) {
  auto& db = *engine.GetModule<engine::AssetDatabase>();
  const auto t = db.Load<engine::ObjectTemplate>(path);
  if (!t) throw std::runtime_error(path + " did not load");
  Object* o = engine::Instantiate(*t, engine, Vec3{0, 0.02f, 0});
  car = o->GetComponent<game::SpecialCar>();
  Object& container = engine.CreateObject("Waypoints");
  for (size_t i = 0; i < points.size(); ++i) {
    std::string name = "w";
    name += std::to_string(i);
    Object& w = engine.CreateObject(name, &container.transform());
    w.transform().SetPosition(points[i]);
  }
  car->Initiate(*drive, container, 1, *busObject, false);
  return *car;
}

void PoliceRig::PlaceBus(const Vec3& at, const Vec3& velocity, float shown_speed, bool mph) {
  busObject->transform().SetPosition(at);
  busBody->SetPosition(at);
  busBody->SetVelocity(velocity);
  drive->controller->mph = mph ? 1 : 0;
  drive->controller->vehicleSpeed = shown_speed;
}

void PoliceRig::Run(double seconds) {
  for (double t = 0; t < seconds; t += kFrame) engine.Tick(kFrame);
}

float PoliceRig::Distance() const {
  return glm::distance(car->transform().position(), busObject->transform().position());
}

}  // namespace policetest
