// The buses on the road: settled on their springs they stand on it, and under full throttle
// from rest the first bus and the last both pull away, the last no slower to 40 km/h.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "bus_tree.h"
#include "content/buses/buses_writer.h"
#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/rendering.h"
#include "engine/vehicle/vehicle.h"
#include "game/bus/double_bus.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"

namespace {

using engine::Object;

// Full throttle in first gear, requested once so the automatic gearbox shifts on its own.
class FullThrottle : public engine::CarController {
 protected:
  void GetInput(engine::CarInput& in) override {
    in.throttle = 1;
    if (!requested_) in.targetGear = 2;
    requested_ = true;
  }

 private:
  bool requested_ = false;
};

class BusDrive : public ::testing::Test {
 protected:
  BusDrive() : world(engine::PhysicsWorld::Of(engine)) {
    engine.AddModule<engine::AssetDatabase>(kbtest::BusTree::Root());
    engine::AddRenderSystem(engine, nullptr);
    // Flat ground in 40 m tiles, its top face through the origin.
    Object& ground = engine.CreateObject("Ground");
    for (int i = -2; i <= 2; ++i)
      for (int j = -2; j <= 6; ++j) {
        Object& tile = engine.CreateObject("Tile", &ground.transform());
        tile.transform().SetLocalPosition({i * 40.0f, -1, j * 40.0f});
        tile.AddComponent<engine::BoxCollider>().SetSize({40, 2, 40});
      }
  }

  // The driven section of bus n, placed just above the road, with the game's controller and
  // body set aside for a driver that holds the throttle down.
  Object& Spawn(int n) {
    Object* bus = kbtest::LoadBus(engine, content::buses::DrivenPath(n));
    if (!bus) throw std::runtime_error("bus did not load");
    bus->transform().SetPosition({0, 0.3f, 0});
    Object* front = bus;
    if (auto* d = bus->GetComponent<game::DoubleBus>()) front = d->Front.get();
    front->GetComponent<game::VehicleController>()->SetEnabled(false);
    front->GetComponent<game::Vehicle>()->SetEnabled(false);
    driven = front;
    return *front;
  }

  void Run(double seconds, const std::function<bool()>& until = {}) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      engine.Tick(1.0 / 60);
      if (until && until()) return;
    }
  }

  float Kmh() const { return driven->GetComponent<engine::Drivetrain>()->speed() * 3.6f; }

  // Seconds from rest to 40 km/h under full throttle (a large number when it never gets there).
  double TimeTo40(int n) {
    Object& bus = Spawn(n);
    Run(2);  // settle on the springs
    EXPECT_NEAR(bus.transform().position().y, 0.0f, 0.08f) << "bus" << n << " rests on the road";
    EXPECT_LT(std::fabs(Kmh()), 0.5f);
    auto& driver = bus.AddComponent<FullThrottle>();
    bus.GetComponent<engine::CarDynamics>()->controller = &driver;
    const double start = engine::Time::time();
    Run(40, [&] { return Kmh() >= 40; });
    const double took = Kmh() >= 40 ? engine::Time::time() - start : 1e9;
    EXPECT_GT(bus.transform().up().y, 0.99f) << "upright";
    EXPECT_GT(bus.transform().position().z, 20.0f) << "forwards";
    return took;
  }

  engine::Engine engine;
  engine::PhysicsWorld& world;
  Object* driven = nullptr;
};

TEST_F(BusDrive, TheLastBusIsNoSlowerToFortyThanTheFirst) {
  const double first = TimeTo40(0);
  for (Object* o : engine.rootObjects())
    if (o->name() == "bus0") engine.DestroyImmediate(*o);
  const double last = TimeTo40(19);
  RecordProperty("seconds_to_40_bus0", std::to_string(first));
  RecordProperty("seconds_to_40_bus19", std::to_string(last));
  // City buses: a few seconds, well inside half a minute.
  EXPECT_LT(first, 25.0);
  EXPECT_LT(last, 25.0);
  EXPECT_GT(first, 3.0);
  EXPECT_LE(last, first);
}

}  // namespace
