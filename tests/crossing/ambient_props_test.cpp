// The fence segment (fixed until an impact above its measure frees it, once) and the flock
// spawner (no birds on the low presets; every flock removed when its flight ends).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/system_info.h"
#include "game/traffic/bird_flight.h"
#include "game/traffic/birds_behaviour.h"
#include "game/traffic/fence.h"

namespace crossingtest {
namespace {

using engine::Object;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

class FenceTest : public ::testing::Test {
 protected:
  FenceTest() {
    engine::PhysicsWorld::Of(engine).SetGravity({0, 0, 0});
    segment.AddComponent<engine::BoxCollider>().SetSize({3, 1.2f, 0.1f});
    fence = &segment.AddComponent<game::Fence>();
    fence->MinImpactForce = 6;
    fence->MassOfFinalObject = 80;
    // A vehicle whose collider sits on a child, below its 2 kg body.
    vehicle.transform().SetPosition({0, 0.6f, -5});
    vehicle.AddComponent<engine::RigidBody>().SetMass(2);
    hull = &engine.CreateObject("Hull", &vehicle.transform()).AddComponent<engine::BoxCollider>();
    engine.Tick(kFrame);
  }
  engine::Collision HitBy(engine::Collider& c, float speed) const {
    engine::Collision hit;
    hit.gameObject = c.object();
    hit.collider = &c;
    hit.relativeVelocity = {0, 0, speed};
    return hit;
  }
  std::size_t Bodies() const { return segment.GetComponents<engine::RigidBody>().size(); }

  engine::Engine engine;
  Object& segment = engine.CreateObject("Fence");
  Object& vehicle = engine.CreateObject("Vehicle");
  engine::BoxCollider* hull = nullptr;
  game::Fence* fence = nullptr;
};

TEST_F(FenceTest, BreaksLooseAboveItsImpactMeasureOnce) {
  // 3 m/s against 2 kg: exactly the measure, so the segment stays.
  fence->OnCollisionEnter(HitBy(*hull, 3));
  EXPECT_FLOAT_EQ(fence->force, 6);
  EXPECT_EQ(Bodies(), 0u);
  EXPECT_FALSE(fence->body);

  // Faster, and hit twice in the same step: one body, of the segment's final mass.
  fence->OnCollisionEnter(HitBy(*hull, 3.5f));
  fence->OnCollisionEnter(HitBy(*hull, 4));
  ASSERT_EQ(Bodies(), 1u);
  EXPECT_FLOAT_EQ(fence->force, 7);
  EXPECT_FLOAT_EQ(fence->body->mass(), 80);
  engine.Tick(kFrame);
  EXPECT_FALSE(segment.GetComponent<game::Fence>());
  EXPECT_EQ(segment.GetComponent<engine::BoxCollider>()->attachedRigidbody(),
            segment.GetComponent<engine::RigidBody>())
      << "the segment's collider moves with its new body";
}

TEST_F(FenceTest, AColliderWithNoBodyMakesNoImpact) {
  Object& wall = engine.CreateObject("Wall");
  auto& still = wall.AddComponent<engine::BoxCollider>();
  engine.Tick(kFrame);
  fence->OnCollisionEnter(HitBy(still, 50));
  EXPECT_FLOAT_EQ(fence->force, 0);
  EXPECT_EQ(Bodies(), 0u);
}

TEST_F(FenceTest, AVehicleDrivenIntoItKnocksItLoose) {
  vehicle.GetComponent<engine::RigidBody>()->SetMass(1000);
  for (int i = 0; i < 120 && segment.GetComponent<game::Fence>(); ++i) {
    vehicle.GetComponent<engine::RigidBody>()->SetVelocity({0, 0, 5});
    engine.Tick(kFrame);
  }
  EXPECT_FALSE(segment.GetComponent<game::Fence>());
  EXPECT_EQ(Bodies(), 1u);
}

class FlockTest : public ::testing::Test {
 protected:
  FlockTest() {
    engine.AddModule<engine::PlatformModule>(
        (std::filesystem::temp_directory_path() / "kb_crossing_flocks").string());
    // A flock of one bird with its two wings, without a flight of its own.
    engine::ErrorList errors;
    flock = engine::ObjectTemplate::Parse(engine::Json::parse(R"({"name": "flock", "children": [
        {"name": "Bird", "children": [{"name": "WingL"}, {"name": "WingR"}]}]})"),
                                          "flock", errors);
    spot.transform().SetPosition({0, 1, 0});
  }
  game::BirdsBehaviour& Spawner() {
    auto& birds = spot.AddComponent<game::BirdsBehaviour>();
    birds.birdsPrefab.asset = flock;
    return birds;
  }
  std::size_t Flocks() const { return engine.FindObjectsOfType<game::BirdFlight>().size(); }

  engine::Engine engine;
  std::shared_ptr<engine::ObjectTemplate> flock;
  Object& spot = engine.CreateObject("BirdSpot");
};

TEST_F(FlockTest, NoBirdsOnTheLowPresets) {
  for (const int quality : {0, 1, 2}) {
    SCOPED_TRACE(quality);
    engine::SystemInfo::SetGraphicsQualityLevel(quality);
    Spawner();
    for (int i = 0; i < 60 * 60; ++i) {
      engine.Tick(kFrame);
      ASSERT_EQ(Flocks(), 0u) << "a flock at " << engine.clock().time() << " s";
    }
    engine.DestroyImmediate(*spot.GetComponent<game::BirdsBehaviour>());
  }
}

TEST_F(FlockTest, EveryFlockFliesOffAndIsRemovedWhenItsFlightEnds) {
  engine::SystemInfo::SetGraphicsQualityLevel(3);
  auto& spawner = Spawner();
  std::size_t most = 0;
  int released = 0;
  float highest = 0;
  float due = spawner.birdTimer;
  for (int i = 0; i < 200 * 60; ++i) {
    engine.Tick(kFrame);
    const auto flights = engine.FindObjectsOfType<game::BirdFlight>();
    most = std::max(most, flights.size());
    for (const game::BirdFlight* f : flights) {
      ASSERT_LE(f->flown, f->Duration());
      highest = std::max(highest, f->transform().position().y);
    }
    if (spawner.birdTimer != due) {  // a release sets the next one's time
      ++released;
      due = spawner.birdTimer;
    }
  }
  // 5 to 19 s apart, each flight 16.5 s long: never more than four in the air at once.
  EXPECT_GE(released, 10);
  EXPECT_LE(most, 4u);
  EXPECT_GT(highest, 10) << "the flocks rise";
  // Once the spot stops, the last flocks end their flights and nothing is left.
  spawner.SetEnabled(false);
  for (int i = 0; i < 20 * 60; ++i) engine.Tick(kFrame);
  EXPECT_EQ(Flocks(), 0u);
  EXPECT_FALSE(engine::Object::Find("flock"));
}

}  // namespace
}  // namespace crossingtest
