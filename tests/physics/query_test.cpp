// Ray, sweep and overlap queries: the nearest hit, layer masks, triggers, child colliders of
// bodies, and colliders that moved.
#include "physics_fixture.h"

namespace engine::test {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  QueryTest() {
    near = &Box("Near", {0, 0, 5}, {1, 1, 1}, 8);
    far = &Box("Far", {0, 0, 10}, {1, 1, 1}, 9);
    zone = &Box("Zone", {0, 0, 2}, {1, 1, 1}, 8);
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
  }
  Object* near;
  Object* far;
  Object* zone;
};

struct MaskCase {
  LayerMask mask;
  QueryTriggers triggers;
  const char* expected;  // name of the object hit, or "" for none
};

class RayMaskTest : public QueryTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, RayHitsTheNearestColliderItsMaskAllows) {
  const auto hit = world->Raycast({0, 0, 0}, {0, 0, 1}, 20, GetParam().mask, GetParam().triggers);
  const std::string expected = GetParam().expected;
  if (expected.empty()) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->object().name(), expected);
  EXPECT_NEAR(glm::length(hit->normal - Vec3(0, 0, -1)), 0, 1e-4f);
  EXPECT_NEAR(hit->distance, hit->point.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Masks, RayMaskTest,
                         ::testing::Values(MaskCase{kAllLayers, QueryTriggers::UseGlobal, "Zone"},
                                           MaskCase{kAllLayers, QueryTriggers::Ignore, "Near"},
                                           MaskCase{LayerBit(8) | LayerBit(9),
                                                    QueryTriggers::Ignore, "Near"},
                                           MaskCase{LayerBit(9), QueryTriggers::UseGlobal, "Far"},
                                           MaskCase{LayerBit(10), QueryTriggers::UseGlobal, ""},
                                           MaskCase{0, QueryTriggers::UseGlobal, ""}));

TEST_F(QueryTest, RayStopsAtItsLengthAndReportsDistance) {
  EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, kAllLayers, QueryTriggers::Ignore));
  const auto hit = world->Raycast({0, 0, 0}, {0, 0, 3}, 4.6f, kAllLayers, QueryTriggers::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 0}, 100));  // no direction
  EXPECT_EQ(world->RaycastAll({0, 0, 0}, {0, 0, 1}, 20).size(), 3u);
  // The facade goes through the running engine.
  RaycastHit out;
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, out, 20, LayerBit(9)));
  EXPECT_EQ(out.collider->object().name(), "Far");
}

TEST_F(QueryTest, RayNamesTheChildColliderOfABodyAndTheBody) {
  Object& bus = engine.CreateObject("Bus");
  bus.transform().SetPosition({5, 0, 0});
  RigidBody& rb = bus.AddComponent<RigidBody>();
  rb.SetKinematic(true);
  bus.AddComponent<BoxCollider>();
  Object& rear = engine.CreateObject("Rear", &bus.transform());
  rear.transform().SetLocalPosition({0, 0, 3});
  rear.AddComponent<BoxCollider>();
  const auto hit = world->Raycast({5, 0, -10}, {0, 0, 1}, 100);  // reaches the front first
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Bus");
  const auto back = world->Raycast({5, 0, 10}, {0, 0, -1}, 100);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->collider->object().name(), "Rear");
  EXPECT_EQ(back->rigidbody, &rb);
  // Layers of the children count, not only the body's.
  rear.SetLayer(9);
  const auto masked = world->Raycast({5, 0, -10}, {0, 0, 1}, 100, LayerBit(9));
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->collider, rear.GetComponent<BoxCollider>());
}

TEST_F(QueryTest, RaysMeetSpheresOnTheirSurfaceAloneAndOnABody) {
  // A placed sphere, and a car-like body: a box with two spheres for feet under it.
  Object& ball = engine.CreateObject("Ball");
  ball.transform().SetPosition({20, 0, 5});
  ball.AddComponent<SphereCollider>().SetRadius(1);
  Object& car = engine.CreateObject("Car");
  car.transform().SetPosition({-20, 0, 0});
  car.AddComponent<RigidBody>().SetKinematic(true);
  car.AddComponent<BoxCollider>().SetSize({2, 1, 4});
  Object& foot = engine.CreateObject("Foot", &car.transform());
  foot.transform().SetLocalPosition({0, -1, 3});
  foot.AddComponent<SphereCollider>().SetRadius(0.5f);
  Run(kStep);

  const auto head = world->Raycast({20, 0, 0}, {0, 0, 1}, 20);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->collider->object().name(), "Ball");
  EXPECT_NEAR(head->distance, 4, 1e-4f);
  EXPECT_NEAR(glm::length(head->normal - Vec3(0, 0, -1)), 0, 1e-4f);
  // Off the centre line: the surface, not the sphere's box.
  const auto glancing = world->Raycast({20.8f, 0, 0}, {0, 0, 1}, 20);
  ASSERT_TRUE(glancing);
  EXPECT_NEAR(glancing->distance, 5 - 0.6f, 1e-4f);
  EXPECT_FALSE(world->Raycast({20.95f, 0.95f, 0}, {0, 0, 1}, 20));       // inside its box only
  EXPECT_FALSE(world->Raycast({20, 0, 5}, {0, 0, 1}, 20, LayerBit(0)));  // starts inside
  EXPECT_FALSE(world->Raycast({20, 0, 0}, {0, 0, 1}, 3.9f));             // too short

  // The foot stands out in front of the box, low: a low ray meets it first, a high one the box.
  const auto low = world->Raycast({-20, -1, 10}, {0, 0, -1}, 20);
  ASSERT_TRUE(low);
  EXPECT_EQ(low->collider->object().name(), "Foot");
  EXPECT_NEAR(low->distance, 6.5f, 1e-4f);
  const auto high = world->Raycast({-20, 0, 10}, {0, 0, -1}, 20);
  ASSERT_TRUE(high);
  EXPECT_EQ(high->collider->object().name(), "Car");
  EXPECT_NEAR(high->distance, 8, 1e-4f);
}

TEST_F(QueryTest, MovedStaticColliderIsFoundWhereItNowIs) {
  far->transform().SetPosition({0, 0, 30});
  Run(kStep);
  const auto hit = world->Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBit(9));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 29.5f, 1e-3f);
  // Without a step, SyncTransforms brings it up to date.
  far->transform().SetPosition({0, 0, 40});
  world->SyncTransforms();
  EXPECT_NEAR(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBit(9))->distance, 39.5f, 1e-3f);

  // Moved through its parent, then to another layer: found there, on that layer only.
  Object& holder = engine.CreateObject("Holder");
  far->transform().SetParent(&holder.transform());
  holder.transform().SetPosition({0, 0, 10});
  Run(kStep);
  EXPECT_NEAR(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBit(9))->distance, 49.5f, 1e-3f);
  far->SetLayer(10);
  Run(kStep);
  EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBit(9)));
  EXPECT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBit(10)));

  // Moved and destroyed before the next step: nothing is left to find.
  far->transform().SetPosition({0, 0, 60});
  engine.DestroyImmediate(holder);
  Run(kStep);
  EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBit(10)));
}

TEST_F(QueryTest, OverlapSphereAndSphereCastRespectMasksAndTriggers) {
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->object().name());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(world->OverlapSphere({0, 0, 4}, 2)), (std::vector<std::string>{"Near", "Zone"}));
  EXPECT_EQ(names(world->OverlapSphere({0, 0, 4}, 2, kAllLayers, QueryTriggers::Ignore)),
            (std::vector<std::string>{"Near"}));
  EXPECT_TRUE(world->OverlapSphere({0, 0, 4}, 2, LayerBit(9)).empty());
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 10}, 0.2f, LayerBit(9)));
  EXPECT_FALSE(world->CheckSphere({0, 3, 10}, 0.2f));

  const auto sweep =
      world->SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 20, kAllLayers, QueryTriggers::Ignore);
  ASSERT_TRUE(sweep);
  EXPECT_EQ(sweep->collider->object().name(), "Near");
  EXPECT_NEAR(sweep->distance, 4.0f, 0.05f);  // the sphere's front touches at z = 4.5
}

TEST_F(QueryTest, AnyBoundsInBoxSaysWhetherARayThereCouldHitAnything) {
  Object& car = BoxBody("Car", {10, 0, 0});
  Body(car).SetKinematic(true);
  Run(kStep);
  const auto any = [&](const Vec3& lo, const Vec3& hi, LayerMask mask, QueryTriggers triggers,
                       const RigidBody* ignore = nullptr) {
    return world->AnyBoundsInBox(lo, hi, mask, triggers, ignore);
  };
  const Vec3 w(0.2f, 0.2f, 0);
  EXPECT_FALSE(any(Vec3(0, 0, 3) - w, Vec3(0, 0, 4.4f) + w, kAllLayers, QueryTriggers::Ignore));
  EXPECT_TRUE(any(Vec3(0, 0, 3) - w, Vec3(0, 0, 4.6f) + w, kAllLayers, QueryTriggers::Ignore));
  EXPECT_FALSE(any(Vec3(0, 0, 3) - w, Vec3(0, 0, 4.6f) + w, LayerBit(9), QueryTriggers::Ignore));
  EXPECT_TRUE(any(Vec3(0, 0, 1) - w, Vec3(0, 0, 2) + w, kAllLayers, QueryTriggers::Collide));
  EXPECT_FALSE(any(Vec3(0, 0, 1) - w, Vec3(0, 0, 2) + w, kAllLayers, QueryTriggers::Ignore));
  // A car looking ahead from inside its own bounds.
  EXPECT_TRUE(any({10, 0, 0.2f}, {10.1f, 0.1f, 1}, kAllLayers, QueryTriggers::Ignore));
  EXPECT_FALSE(any({10, 0, 0.2f}, {10.1f, 0.1f, 1}, kAllLayers, QueryTriggers::Ignore, &Body(car)));
}

TEST_F(QueryTest, CheckSphereByTagSeesOnlyCollidersOfTaggedObjects) {
  Box("Ground", {35, -0.5f, 0}, {60, 1, 20});  // untagged, under every sphere below
  Box("Car", {20, 0, 0}, {1, 1, 1}, 8).SetTag("Traffic");
  // A body whose tagged part is its rear collider; the front is untagged.
  Object& lorry = BoxBody("Lorry", {30, 0.5f, 0});
  Object& rear = engine.CreateObject("Rear", &lorry.transform());
  rear.SetTag("Traffic");
  rear.transform().SetLocalPosition({0, 0, -3});
  rear.AddComponent<BoxCollider>();
  Body(lorry).SetKinematic(true);
  Object& glider = BoxBody("Glider", {40, 0.5f, 0});
  glider.SetTag("Traffic");
  Body(glider).SetSimulated(false);
  Object& sign = Box("Sign", {50, 0, 0}, {1, 1, 1});
  sign.SetTag("Traffic");
  sign.GetComponent<BoxCollider>()->SetTrigger(true);
  Run(kStep);

  struct Case {
    Vec3 at;
    LayerMask mask;
    QueryTriggers triggers;
    bool expected;
  };
  const Case cases[] = {
      {{20, 0, 2.2f}, kAllLayers, QueryTriggers::Ignore, true},      // 1.7 m from the box
      {{20, 0, 3.0f}, kAllLayers, QueryTriggers::Ignore, false},     // only the ground
      {{20, 0, 2.2f}, LayerBit(9), QueryTriggers::Ignore, false},    // the car's layer left out
      {{30, 0.5f, -5.2f}, kAllLayers, QueryTriggers::Ignore, true},  // the tagged rear
      {{30, 0.5f, 2.2f}, kAllLayers, QueryTriggers::Ignore, false},  // the untagged front
      {{40, 0.5f, 2.2f}, kAllLayers, QueryTriggers::Ignore, true},   // out of the dynamics
      {{50, 0, 2.2f}, kAllLayers, QueryTriggers::Ignore, false},
      {{50, 0, 2.2f}, kAllLayers, QueryTriggers::Collide, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(world->CheckSphere(c.at, 2, "Traffic", c.mask, c.triggers), c.expected)
        << "sphere at " << c.at.x << ", " << c.at.y << ", " << c.at.z;
  EXPECT_TRUE(Physics::CheckSphere({20, 0, 2.2f}, 2, "Traffic"));
  EXPECT_FALSE(Physics::CheckSphere({20, 0, 2.2f}, 2, "Bus"));
}

}  // namespace
}  // namespace engine::test
