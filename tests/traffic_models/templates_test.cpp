// The traffic car templates as the pool loads them: each loads cleanly and carries an AI car
// with every reference wired into its own tree, sits on the traffic layer with its colliders
// tagged for the spawner, has the size and mass of its kind and stays within its triangle
// budget; the generator writes the same bytes every run, the content check names a missing
// car, and the gameplay scene's pool lists all eleven.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "content/content_check.h"
#include "content/content_writer.h"
#include "content/traffic/traffic_catalog.h"
#include "content/traffic/traffic_writer.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "game/names/layers.h"
#include "game/traffic/ai_car.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "traffic_tree.h"

namespace {

namespace fs = std::filesystem;
using content::traffic::CarKind;
using content::traffic::kCarCount;
using engine::Object;

class TrafficTemplates : public ::testing::Test {
 protected:
  TrafficTemplates() {
    engine.AddModule<engine::AssetDatabase>(kbtest::TrafficTree::Root());
    engine::AddRenderSystem(engine, nullptr);
  }
  engine::Engine engine;
};

void ForEachObject(Object& o, const std::function<void(Object&)>& visit) {
  visit(o);
  for (engine::Transform* c : o.transform().children()) ForEachObject(c->object(), visit);
}

// What the car shows with every lamp off, without the soft shadow on the road: its drawn
// parts' box.
engine::Bounds DrawnBounds(Object& car) {
  engine::Bounds b;
  bool first = true;
  for (auto* r : car.GetComponentsInChildren<engine::MeshRenderer>()) {
    if (r->object().name() == "Shadow") continue;
    const engine::Bounds rb = r->bounds();
    if (first) b = rb;
    b.Encapsulate(rb.min);
    b.Encapsulate(rb.max);
    first = false;
  }
  return b;
}

TEST_F(TrafficTemplates, EveryCarCarriesItsAiCarWiredIntoItsOwnTree) {
  EXPECT_EQ(kbtest::TrafficTree::GeneratorErrors(), std::vector<std::string>{});
  ASSERT_EQ(content::TrafficPaths().size(), static_cast<size_t>(kCarCount));
  using namespace game::layers;
  const engine::LayerMask brakeFor =
      (1u << kPlayerBus) | (1u << kRemoteBus) | (1u << kTraffic) | (1u << kTrains);
  for (int n = 0; n < kCarCount; ++n) {
    const content::traffic::CarSpec& spec = content::traffic::Car(n);
    SCOPED_TRACE(content::traffic::TemplatePath(n));
    const engine::LogCapture log;
    Object* car = kbtest::LoadCar(engine, n);
    ASSERT_TRUE(car);
    for (const std::string& line : log.lines()) ADD_FAILURE() << line;
    EXPECT_EQ(car->name(), "traffic" + std::to_string(n));
    EXPECT_EQ(car->tag(), "Traffic");

    auto* ai = car->GetComponent<game::AI_Car>();
    ASSERT_TRUE(ai);
    EXPECT_EQ(ai->myLayerMask, brakeFor);
    const auto inside = [&](const engine::Object* o, const char* field) {
      EXPECT_TRUE(o) << field << " is not set";
      if (o) {
        EXPECT_TRUE(o->transform().IsChildOf(car->transform())) << field;
      }
    };
    inside(ai->wheel_fl.get(), "wheel_fl");
    inside(ai->wheel_fr.get(), "wheel_fr");
    inside(ai->wheel_rl.get(), "wheel_rl");
    inside(ai->wheel_rr.get(), "wheel_rr");
    inside(ai->shadow.get(), "shadow");
    inside(ai->ray_F.get(), "ray_F");
    inside(ai->ray_FL.get(), "ray_FL");
    inside(ai->ray_FR.get(), "ray_FR");
    for (const auto* lamp :
         {&ai->farL, &ai->farR, &ai->poz_spate0, &ai->poz_spate1, &ai->stop0, &ai->stop1}) {
      inside(lamp->get(), "lamp");
      // Dark until the car lights it, and drawn when lit.
      if (lamp->get()) {
        EXPECT_FALSE((*lamp)->activeSelf()) << (*lamp)->name();
        EXPECT_TRUE((*lamp)->GetComponent<engine::MeshRenderer>()) << (*lamp)->name();
      }
    }
    ASSERT_TRUE(ai->main_renderer.get());
    inside(&ai->main_renderer->object(), "main_renderer");
    // The indicators: the right array is indexed by the left one's count.
    EXPECT_EQ(ai->blinkers_left.size(), ai->blinkers_right.size());
    EXPECT_GE(ai->blinkers_left.size(), 2u);
    for (const auto* side : {&ai->blinkers_left, &ai->blinkers_right})
      for (const auto& lamp : *side) inside(lamp.get(), "blinker");

    // The repainted part has one material, the one the car copies and tints; the taxi keeps
    // its yellow.
    if (spec.takesColour) {
      ASSERT_TRUE(ai->car_color.get());
      EXPECT_EQ(ai->car_color->materialCount(), 1u);
    } else {
      EXPECT_FALSE(ai->car_color.get());
    }

    const bool lorry = spec.kind == CarKind::Lorry;
    EXPECT_EQ(ai->wheel_rl2.get() != nullptr, lorry);
    EXPECT_EQ(ai->wheel_rr2.get() != nullptr, lorry);
    EXPECT_EQ(ai->trailer.get() != nullptr, lorry);
    if (lorry) {
      inside(ai->wheel_rl2.get(), "wheel_rl2");
      inside(ai->wheel_rr2.get(), "wheel_rr2");
      inside(ai->trailer.get(), "trailer");
      for (const auto* w :
           {&ai->trailer_wheel0, &ai->trailer_wheel1, &ai->trailer_wheel2, &ai->trailer_wheel3})
        if (w->get())
          EXPECT_TRUE((*w)->transform().IsChildOf(ai->trailer->transform()));
        else
          ADD_FAILURE() << "a trailer wheel is not set";
      // The trailer is a body of its own on a hinge to the tractor.
      ASSERT_TRUE(ai->trailer.get());
      auto* trailerBody = ai->trailer->GetComponent<engine::RigidBody>();
      ASSERT_TRUE(trailerBody);
      auto* hinge = car->GetComponent<engine::HingeJoint>();
      ASSERT_TRUE(hinge);
      EXPECT_EQ(hinge->connectedBody(), trailerBody);
    }

    // A body the car drives by its velocity and turns by its transform: physics turns it
    // about no axis.
    auto* body = car->GetComponent<engine::RigidBody>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(body->isKinematic());

    // The whole tree on the traffic layer; every collider solid and tagged for the spawner.
    int colliders = 0;
    ForEachObject(*car, [&](Object& o) {
      EXPECT_EQ(o.layer(), kTraffic) << o.name();
      for (auto* c : o.GetComponents<engine::Collider>()) {
        ++colliders;
        EXPECT_EQ(o.tag(), "Traffic") << o.name();
        EXPECT_FALSE(c->isTrigger()) << o.name();
      }
    });
    EXPECT_GE(colliders, lorry ? 6 : 5);
    engine.DestroyImmediate(*car);
  }
}

struct KindRange {
  CarKind kind;
  float length[2], width[2], height[2];  // drawn, mirrors included; the lorry with its trailer
  float massKg[2];
};

TEST_F(TrafficTemplates, SizesAndMassesSuitTheKind) {
  static constexpr KindRange kRanges[] = {
      {CarKind::Saloon, {4.4f, 4.9f}, {1.75f, 2.1f}, {1.38f, 1.55f}, {1100, 1600}},
      {CarKind::Hatchback, {3.8f, 4.4f}, {1.7f, 2.05f}, {1.4f, 1.6f}, {950, 1400}},
      {CarKind::Estate, {4.5f, 5.0f}, {1.75f, 2.1f}, {1.4f, 1.65f}, {1250, 1750}},
      {CarKind::Taxi, {4.5f, 4.9f}, {1.75f, 2.1f}, {1.55f, 1.8f}, {1200, 1700}},
      {CarKind::Van, {4.7f, 5.6f}, {1.9f, 2.5f}, {1.9f, 2.3f}, {1700, 3000}},
      {CarKind::Pickup, {5.0f, 5.6f}, {1.8f, 2.2f}, {1.7f, 1.95f}, {1700, 2600}},
      {CarKind::Minibus, {5.5f, 7.0f}, {1.95f, 2.5f}, {2.3f, 2.8f}, {2500, 4500}},
      {CarKind::DeliveryTruck, {6.5f, 8.5f}, {2.2f, 2.9f}, {3.0f, 3.6f}, {4500, 9000}},
      {CarKind::Lorry, {12.0f, 17.0f}, {2.45f, 3.0f}, {3.5f, 4.1f}, {7000, 12000}},
      {CarKind::Sports, {4.2f, 4.7f}, {1.8f, 2.2f}, {1.1f, 1.3f}, {1200, 1700}},
      {CarKind::CityCar, {2.6f, 3.6f}, {1.5f, 1.95f}, {1.45f, 1.65f}, {700, 1100}},
  };
  std::map<CarKind, int> seen;
  for (int n = 0; n < kCarCount; ++n) {
    const content::traffic::CarSpec& spec = content::traffic::Car(n);
    ++seen[spec.kind];
    SCOPED_TRACE(spec.name);
    const KindRange* range = nullptr;
    for (const KindRange& r : kRanges)
      if (r.kind == spec.kind) range = &r;
    ASSERT_TRUE(range);
    Object* car = kbtest::LoadCar(engine, n);
    ASSERT_TRUE(car);
    const engine::Vec3 size = DrawnBounds(*car).size();
    EXPECT_GE(size.z, range->length[0]);
    EXPECT_LE(size.z, range->length[1]);
    EXPECT_GE(size.x, range->width[0]);
    EXPECT_LE(size.x, range->width[1]);
    EXPECT_GE(size.y, range->height[0]);
    EXPECT_LE(size.y, range->height[1]);
    // Nothing of the car below the road.
    EXPECT_GE(DrawnBounds(*car).min.y, -0.005f);
    const float mass = car->GetComponent<engine::RigidBody>()->mass();
    EXPECT_GE(mass, range->massKg[0]);
    EXPECT_LE(mass, range->massKg[1]);
    engine.DestroyImmediate(*car);
  }
  // Eleven different vehicles.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kCarCount));
}

TEST_F(TrafficTemplates, EachCarStaysWithinItsTriangleBudgetWithEveryLampLit) {
  for (int n = 0; n < kCarCount; ++n) {
    SCOPED_TRACE(content::traffic::TemplatePath(n));
    Object* car = kbtest::LoadCar(engine, n);
    ASSERT_TRUE(car);
    size_t triangles = 0;
    for (auto* f : car->GetComponentsInChildren<engine::MeshFilter>(/*includeInactive=*/true))
      if (f->mesh()) triangles += f->mesh()->triangleCount();
    EXPECT_GT(triangles, 200u);
    EXPECT_LE(triangles, 1500u);
    engine.DestroyImmediate(*car);
  }
}

TEST(TrafficTree, TheGeneratorWritesTheSameBytesEveryRun) {
  kbtest::TempDir a, b;
  content::ContentWriter outA(a.path()), outB(b.path());
  content::WriteTraffic(outA);
  content::WriteTraffic(outB);
  ASSERT_EQ(outA.written(), outB.written());
  for (const auto& entry : fs::recursive_directory_iterator(a.path())) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), a.path());
    EXPECT_EQ(kbtest::ReadAll(entry.path()), kbtest::ReadAll(fs::path(b.path()) / rel)) << rel;
  }
}

// The check of a tree that holds the cars and nothing else: every other part is missing,
// the cars are not, until one of them goes.
TEST(TrafficTree, TheContentCheckNamesAMissingCar) {
  kbtest::TempDir dir;
  content::ContentWriter out(dir.path());
  content::WriteTraffic(out);
  const auto mentions = [](const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems)
      if (p.find(what) != std::string::npos) return true;
    return false;
  };
  std::vector<std::string> problems = content::CheckTree(dir.path());
  EXPECT_FALSE(mentions(problems, "Traffic/"));
  EXPECT_FALSE(mentions(problems, "traffic_"));
  fs::remove(dir / "Traffic/traffic5.json");
  fs::remove(dir / "Textures/traffic_shadow.png");
  problems = content::CheckTree(dir.path());
  EXPECT_TRUE(mentions(problems, "Traffic/traffic5: missing or invalid"));
  EXPECT_TRUE(mentions(problems, "Textures/traffic_shadow: missing or invalid"));
  EXPECT_FALSE(mentions(problems, "Traffic/traffic4:"));
}

TEST(TrafficTree, TheGameplaySceneHasTheTrafficPoolWithEveryCar) {
  std::ifstream in(std::string(KB_ASSET_DIR) + "/Scenes/Gameplay.json");
  const engine::Json scene = engine::Json::parse(in);
  const engine::Json* pool = nullptr;
  for (const engine::Json& o : scene["objects"])
    if (const auto cs = o.find("components"); cs != o.end())
      for (const engine::Json& c : *cs)
        if (c.value("type", "") == "SpawnPool" && c.value("poolName", "") == "Traffic") pool = &c;
  ASSERT_TRUE(pool) << "no SpawnPool named Traffic";
  const engine::Json& templates = (*pool)["templates"];
  ASSERT_EQ(templates.size(), static_cast<size_t>(kCarCount));
  for (int n = 0; n < kCarCount; ++n) {
    EXPECT_EQ(templates[n]["name"], "traffic" + std::to_string(n));
    EXPECT_EQ(templates[n]["template"], "Traffic/traffic" + std::to_string(n));
    EXPECT_GE(templates[n]["preload"].get<int>(), 1);
    EXPECT_LE(templates[n]["preload"].get<int>(), 2);
    EXPECT_TRUE(
        fs::exists(std::string(KB_ASSET_DIR) + "/Traffic/traffic" + std::to_string(n) + ".json"));
  }
}

}  // namespace
