// The special cars as the game loads them: both templates load and instantiate cleanly
// with every part their driver uses set, on the traffic layer and true to scale; the career
// routes that carry a car start it from their own waypoint container, which keeps clear of
// the route's stops, and no other drive content carries one.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "content/police/car_templates.h"
#include "content/police/patrol.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/rendering.h"
#include "engine/vehicle/vehicle.h"
#include "game/names/layers.h"
#include "game/traffic/escort_car.h"
#include "game/traffic/police_car.h"
#include "game/traffic/special_car_start.h"

namespace {

namespace fs = std::filesystem;
using engine::Object;

class SpecialCarTemplates : public ::testing::Test {
 protected:
  SpecialCarTemplates() : db(engine.AddModule<engine::AssetDatabase>(KB_ASSET_DIR)) {
    engine::AddRenderSystem(engine, nullptr);
  }
  Object* Load(const std::string& path) {
    const auto t = db.Load<engine::ObjectTemplate>(path);
    return t ? engine::Instantiate(*t, engine) : nullptr;
  }
  engine::Engine engine;
  engine::AssetDatabase& db;
};

std::vector<std::string> Problems(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const std::string& l : log.lines())
    if (l.rfind("[error]", 0) == 0 || l.rfind("[warning]", 0) == 0) out.push_back(l);
  return out;
}

void ExpectAllOnLayer(const Object& o, int layer) {
  EXPECT_EQ(o.layer(), layer) << o.name();
  for (const engine::Transform* c : o.transform().children()) ExpectAllOnLayer(c->object(), layer);
}

TEST_F(SpecialCarTemplates, BothCarsLoadWithEveryPartTheirDriverUses) {
  for (const bool police : {true, false}) {
    const std::string path =
        police ? content::police::kPoliceCarPath : content::police::kEscortCarPath;
    SCOPED_TRACE(path);
    const engine::LogCapture log;
    Object* car = Load(path);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(Problems(log), std::vector<std::string>{});

    auto* special = car->GetComponent<game::SpecialCar>();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(car->GetComponent<game::PoliceCar>() != nullptr, police);
    EXPECT_EQ(car->GetComponent<game::EscortCar>() != nullptr, !police);
    EXPECT_EQ(special->carController.get(), car->GetComponent<game::PoliceCarController>());
    ASSERT_NE(special->carController.get(), nullptr);
    EXPECT_NE(special->carController->drivetrain(), nullptr);
    EXPECT_NE(special->carController->dynamics(), nullptr);
    for (engine::Wheel* w : special->carController->axles()->allWheels())
      EXPECT_NE(w->model.get(), nullptr);
    EXPECT_EQ(special->carController->axles()->allWheels().size(), 4u);

    // The rays start ahead of the front bumper and see buses and traffic, not the road.
    for (const auto* ray : {&special->ray_F, &special->ray_FL, &special->ray_FR}) {
      ASSERT_NE(ray->get(), nullptr);
      EXPECT_GT((*ray)->transform().localPosition().z, 2.42f);
    }
    EXPECT_TRUE(special->myLayerMask & engine::LayerBit(game::layers::kPlayerBus));
    EXPECT_TRUE(special->myLayerMask & engine::LayerBit(game::layers::kTraffic));
    EXPECT_FALSE(special->myLayerMask & engine::LayerBit(game::layers::kGround));

    ASSERT_NE(special->coll.get(), nullptr);
    EXPECT_TRUE(special->coll->transform().IsChildOf(car->transform()));
    for (const auto* lamp : {&special->farL, &special->farR, &special->poz_spate0,
                             &special->poz_spate1, &special->stop0, &special->stop1}) {
      ASSERT_NE(lamp->get(), nullptr);
      EXPECT_FALSE((*lamp)->activeSelf()) << (*lamp)->name() << " is dark until told";
    }
    if (auto* p = car->GetComponent<game::PoliceCar>()) {
      std::set<const Object*> sirens = {p->siren0.get(), p->siren1.get(), p->siren2.get(),
                                        p->siren3.get()};
      EXPECT_EQ(sirens.size(), 4u);
      EXPECT_FALSE(sirens.count(nullptr));
    }

    // A saloon's size, solid on the traffic layer, where the bus counts a hit as a crash.
    auto* box = car->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->size().x, 1.82f, 0.05f);
    EXPECT_NEAR(box->size().z, 4.84f, 0.05f);
    EXPECT_NEAR(box->center().y + box->size().y / 2, 1.45f, 0.05f);
    ExpectAllOnLayer(*car, game::layers::kTraffic);
    EXPECT_NE(game::layers::kTraffic, game::layers::kGround);
  }
}

// The route templates in the build's asset tree.
std::vector<std::string> RoutePaths() {
  std::vector<std::string> out;
  for (const auto& f : fs::recursive_directory_iterator(std::string(KB_ASSET_DIR) + "/Routes"))
    if (f.path().extension() == ".json")
      out.push_back("Routes/" + f.path().parent_path().filename().string() + "/" +
                    f.path().stem().string());
  return out;
}

TEST_F(SpecialCarTemplates, TheRoutesThatCarryACarStartItOnItsOwnPatrolClearOfTheStops) {
  std::set<std::string> carrying;
  for (const content::police::PatrolRequest& r : content::police::PatrolRequests())
    carrying.insert("Routes/map" + std::to_string(r.map) + "/route" + std::to_string(r.route));
  ASSERT_EQ(carrying.size(), 3u);
  int police = 0, escort = 0;
  for (const std::string& path : RoutePaths()) {
    SCOPED_TRACE(path);
    const engine::LogCapture log;
    Object* route = Load(path);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(Problems(log), std::vector<std::string>{});
    const auto starters = route->GetComponentsInChildren<game::SpecialCarStart>(true);
    if (!carrying.count(path)) {
      EXPECT_TRUE(starters.empty());
      continue;
    }
    ASSERT_EQ(starters.size(), 1u);
    const game::SpecialCarStart& start = *starters[0];
    ASSERT_NE(start.car.asset, nullptr);
    (start.car.path == content::police::kPoliceCarPath ? police : escort)++;
    const Object* container = start.waypoints.get();
    ASSERT_NE(container, nullptr);
    ASSERT_GT(container->transform().childCount(), 200);
    // The car starts on its first waypoint, facing the next.
    const engine::Vec3 w0 = container->transform().GetChild(0)->position();
    const engine::Vec3 w1 = container->transform().GetChild(1)->position();
    EXPECT_LT(glm::distance(start.transform().position(), w0), 0.01f);
    EXPECT_GT(glm::dot(start.transform().forward(), glm::normalize(w1 - w0)), 0.99f);
    EXPECT_EQ(start.first_waypoint, 1);
    // Clear of the stops and of where the bus starts.
    std::vector<engine::Vec3> stops;
    for (const engine::Transform* c : route->transform().children())
      if (c->object().name().rfind("Bus_Stop", 0) == 0 || c->object().name() == "SpawnPoint")
        stops.push_back(c->position());
    ASSERT_GE(stops.size(), 3u);
    for (const engine::Transform* w : container->transform().children())
      for (const engine::Vec3& s : stops) {
        const engine::Vec3 d = w->position() - s;
        ASSERT_GT(std::hypot(d.x, d.z), content::police::kClearOfStops - 5) << w->object().name();
      }
  }
  EXPECT_GE(police, 2);
  EXPECT_GE(escort, 1);
}

TEST_F(SpecialCarTemplates, FreeRidesAndMultiplayerCarryNone) {
  for (const char* dir : {"FreeRide", "Multiplayer_Maps"})
    for (const auto& f : fs::directory_iterator(std::string(KB_ASSET_DIR) + "/" + dir)) {
      const std::string path = std::string(dir) + "/" + f.path().stem().string();
      Object* o = Load(path);
      ASSERT_NE(o, nullptr) << path;
      EXPECT_TRUE(o->GetComponentsInChildren<game::SpecialCarStart>(true).empty()) << path;
    }
}

}  // namespace
