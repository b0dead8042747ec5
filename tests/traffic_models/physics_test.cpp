// The traffic cars in the physics world: each rests level on its wheels and stays upright
// and on its heading when knocked, its forward rays see the car ahead and never the car itself, and
// the lorry's trailer, once let go as the car does at its start, follows the tractor round a corner
// on its hinge, and hangs on its hitch as well while the lorry glides far from the bus.
#include <gtest/gtest.h>

#include <cmath>

#include "content/traffic/traffic_catalog.h"
#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_traffic.h"
#include "traffic_tree.h"

namespace {

using content::traffic::kCarCount;
using engine::Object;
using engine::Vec3;

constexpr double kStep = 1.0 / 50;
constexpr float kRayLength = 6;  // the AI car's ray length

class TrafficPhysics : public ::testing::Test {
 protected:
  TrafficPhysics() : engine(engine::EngineOptions{.fixedDeltaTime = static_cast<float>(kStep)}) {
    world = &engine.AddModule<engine::PhysicsWorld>();
    engine.AddModule<engine::AssetDatabase>(kbtest::TrafficTree::Root());
    Object& ground = engine.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds; t += kStep) engine.Tick(kStep);
  }

  static engine::RigidBody& Body(Object& o) { return *o.GetComponent<engine::RigidBody>(); }
  // The lorry with its trailer, settled on its wheels; null if the catalogue has none.
  Object* LoadLorry() {
    for (const auto& spec : content::traffic::Cars()) {
      if (spec.kind != content::traffic::CarKind::Lorry) continue;
      Object* car = kbtest::LoadCar(engine, spec.number);
      Run(0.5);
      return car;
    }
    return nullptr;
  }
  static float Yaw(const Object& o) {
    const Vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }

  engine::Engine engine;
  engine::PhysicsWorld* world = nullptr;
};

TEST_F(TrafficPhysics, EveryCarRestsLevelOnItsWheelsAndStaysUprightWhenKnocked) {
  for (int n = 0; n < kCarCount; ++n) {
    SCOPED_TRACE(content::traffic::TemplatePath(n));
    Object* car = kbtest::LoadCar(engine, n, {0, 0.05f, 0});
    ASSERT_TRUE(car);
    Run(1.0);
    EXPECT_NEAR(car->transform().position().y, 0, 0.02f);
    EXPECT_GT(car->transform().up().y, 0.999f);
    // A blow high on its side, as from the bus: it slides away, but neither rolls nor spins
    // (the car alone turns itself).
    const float mass = Body(*car).mass();
    Body(*car).AddForceAtPosition(Vec3{4, 0, 1.5f} * mass,
                                  car->transform().TransformPoint({-0.8f, 1.2f, 1.5f}),
                                  engine::ForceMode::Impulse);
    Run(1.0);
    EXPECT_GT(car->transform().up().y, 0.999f);
    EXPECT_GT(car->transform().forward().z, 0.999f);
    EXPECT_NEAR(car->transform().position().y, 0, 0.05f);
    EXPECT_GT(car->transform().position().x, 0.5f);
    engine.DestroyImmediate(*car);
    Run(kStep);
  }
}

TEST_F(TrafficPhysics, TheRaysSeeTheCarAheadAndNeverTheirOwnCar) {
  Object* car = kbtest::LoadCar(engine, 0);
  ASSERT_TRUE(car);
  // Alone on the road, no car's rays hit anything of its own.
  for (int n = 0; n < kCarCount; ++n) {
    SCOPED_TRACE(content::traffic::TemplatePath(n));
    Object* other = kbtest::LoadCar(engine, n, {30, 0, 0});
    ASSERT_TRUE(other);
    Run(3 * kStep);
    auto* ai = other->GetComponent<game::AI_Car>();
    for (const auto* ray : {&ai->ray_F, &ai->ray_FL, &ai->ray_FR}) {
      const engine::Transform& t = (*ray)->transform();
      EXPECT_NEAR(t.position().y, 0.6f, 0.05f);
      EXPECT_FALSE(world->Raycast(t.position(), t.forward(), kRayLength, ai->myLayerMask))
          << (*ray)->name() << " hits something";
    }
    engine.DestroyImmediate(*other);
  }
  // And the saloon's front ray sees the back of every car 4 m ahead of it, the lorry's trailer
  // too.
  auto* ai = car->GetComponent<game::AI_Car>();
  for (int n = 0; n < kCarCount; ++n) {
    SCOPED_TRACE(content::traffic::TemplatePath(n));
    const content::traffic::CarSpec& spec = content::traffic::Car(n);
    const float back =
        spec.kind == content::traffic::CarKind::Lorry
            ? -(content::traffic::Trailer().length - content::traffic::Trailer().front)
            : -spec.length / 2;
    const float ahead = ai->ray_F->transform().position().z + 4 - back;
    Object* other = kbtest::LoadCar(engine, n, {0, 0, ahead});
    ASSERT_TRUE(other);
    Run(3 * kStep);
    const engine::Transform& t = ai->ray_F->transform();
    const auto hit = world->Raycast(t.position(), t.forward(), kRayLength, ai->myLayerMask);
    ASSERT_TRUE(hit) << "the car ahead is not seen";
    EXPECT_NEAR(hit->distance, 4, 0.15f);
    EXPECT_TRUE(hit->collider->transform().IsChildOf(other->transform()));
    engine.DestroyImmediate(*other);
  }
}

TEST_F(TrafficPhysics, TheTrailerFollowsTheTractorRoundACorner) {
  Object* car = LoadLorry();
  ASSERT_TRUE(car);
  Object& trailer = *car->GetComponent<game::AI_Car>()->trailer;
  // At its start the car lets the trailer go: from then on it moves as a body of its own.
  trailer.transform().SetParent(nullptr);
  const Vec3 hingeOnTractor{0, 1.15f, content::traffic::Trailer().kingpin};
  auto gap = [&] {
    return glm::distance(car->transform().TransformPoint(hingeOnTractor),
                         trailer.transform().TransformPoint({0, 1.15f, 0}));
  };
  // The car drives itself the way the AI car does: its speed set and its yaw turned each step.
  auto drive = [&](double seconds, float yawStep) {
    float largestBend = 0;
    for (double t = 0; t < seconds; t += kStep) {
      Body(*car).SetVelocity(car->transform().forward() * 8.0f);
      car->transform().Rotate({0, yawStep, 0});
      engine.Tick(kStep);
      float bend = std::fabs(Yaw(*car) - Yaw(trailer));
      if (bend > 180) bend = 360 - bend;
      largestBend = std::max(largestBend, bend);
      // The tractor turns by its transform, about its own middle, so the coupling lags a
      // little while it turns.
      EXPECT_LT(gap(), 0.2f) << "the coupling came apart at " << t << " s";
    }
    return largestBend;
  };
  EXPECT_LT(drive(2, 0), 2.0f);
  // A right-angle turn: the trailer swings in behind.
  EXPECT_GT(drive(2, 0.9f), 10.0f);
  drive(6, 0);
  float bend = std::fabs(Yaw(*car) - Yaw(trailer));
  if (bend > 180) bend = 360 - bend;
  EXPECT_LT(bend, 4.0f) << "the trailer did not straighten out behind";
  EXPECT_NEAR(trailer.transform().position().y, 0, 0.05f);
  EXPECT_GT(trailer.transform().up().y, 0.999f);
  EXPECT_GT(glm::length(Body(trailer).velocity()), 6.0f);
}

// Far from the bus the lorry glides out of the physics with its trailer: the trailer hangs on
// the hitch and swings in behind round a corner, and both are bodies on the hinge again when
// the bus comes near.
TEST_F(TrafficPhysics, AGlidingLorryTowsItsTrailerAndHitchesItAgainNearTheBus) {
  Object* car = LoadLorry();
  ASSERT_TRUE(car);
  // A path 60 m on, then a right-angle turn to the right and 60 m more.
  std::vector<engine::Ref<Object>> path;
  for (int i = 1; i <= 10; ++i) path.emplace_back(&engine.CreateObject("W"));
  for (int i = 0; i < 10; ++i) {
    const float k = static_cast<float>(i < 5 ? i + 1 : 5);
    const float side = static_cast<float>(i < 5 ? 0 : i - 4);
    path[static_cast<size_t>(i)]->transform().SetPosition({side * 12, 0, k * 12});
  }
  Object& bus = engine.CreateObject("Bus");
  bus.transform().SetPosition({60, 0, -40});  // out of reach, within 120 m all the way
  auto& spawner = engine.CreateObject("Spawner").AddComponent<game::AI_Traffic>();
  game::AI_Car& ai = *car->GetComponent<game::AI_Car>();
  ai.Initiate(spawner, false, path, 0, bus, false, false);
  Object& trailer = *ai.trailer;
  const auto* hinge = car->GetComponent<engine::HingeJoint>();
  ASSERT_TRUE(hinge);
  EXPECT_TRUE(ai.gliding());
  EXPECT_FALSE(Body(*car).isSimulated());
  EXPECT_FALSE(Body(trailer).isSimulated());
  EXPECT_FALSE(hinge->connected());
  const Vec3 hitch = hinge->anchor();
  const Vec3 onTrailer =
      trailer.transform().InverseTransformPoint(car->transform().TransformPoint(hitch));
  auto gap = [&] {
    return glm::distance(car->transform().TransformPoint(hitch),
                         trailer.transform().TransformPoint(onTrailer));
  };
  float largestBend = 0;
  for (double t = 0; t < 14 && ai.currentWaypoint < 9; t += kStep) {
    engine.Tick(kStep);
    ASSERT_LT(gap(), 0.01f) << "the coupling came apart at " << t << " s";
    float bend = std::fabs(Yaw(*car) - Yaw(trailer));
    if (bend > 180) bend = 360 - bend;
    largestBend = std::max(largestBend, bend);
  }
  EXPECT_GE(ai.currentWaypoint, 7) << "the lorry did not get round the corner";
  EXPECT_GT(largestBend, 10.0f) << "the trailer did not swing in behind";
  EXPECT_GT(car->transform().position().x, 20);

  // The bus comes near: both are bodies again, hitched, and go on together.
  bus.transform().SetPosition(car->transform().position() + Vec3(-8, 0, 0));
  engine.Tick(kStep);
  EXPECT_FALSE(ai.gliding());
  EXPECT_TRUE(Body(*car).isSimulated());
  EXPECT_TRUE(Body(trailer).isSimulated());
  EXPECT_TRUE(hinge->connected());
  Run(1);
  EXPECT_LT(gap(), 0.2f);
  EXPECT_GT(trailer.transform().up().y, 0.99f);
}

}  // namespace
