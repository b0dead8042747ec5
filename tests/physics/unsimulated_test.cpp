// Bodies taken out of the dynamics (RigidBody::SetSimulated(false)): they follow their
// transform and nothing else moves them or is moved by them, yet queries find them and they
// enter and leave triggers as a simulated body does; back in the dynamics they carry on with
// the velocity they were given, and their joints hold again.
#include "engine/physics/joints.h"
#include "physics_fixture.h"

namespace engine::test {
namespace {

TEST_F(PhysicsTest, ABodyOutOfTheDynamicsFollowsItsTransformAndTouchesNothing) {
  Ground();
  Object& car = BoxBody("Car", {0, 3, 0}, {2, 1, 4});
  RigidBody& body = Body(car);
  body.SetSimulated(false);
  Object& crate = BoxBody("Crate", {0, 6, 0});
  Run(1.5);
  EXPECT_NEAR(car.transform().position().y, 3, 1e-4f) << "no gravity out of the dynamics";
  EXPECT_LT(crate.transform().position().y, 1) << "the crate fell through it to the ground";

  // Moved by hand it is where queries look, the ray grid, the sphere casts and overlaps.
  car.transform().SetPosition({10, 3, 0});
  body.SetVelocity({0, 0, 5});
  Run(kStep);
  EXPECT_NEAR(car.transform().position().z, 0, 1e-4f) << "its velocity does not move it";
  const auto ray = Physics::Raycast({10, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(ray);
  EXPECT_EQ(&ray->collider->object(), &car);
  EXPECT_NEAR(ray->point.y, 3.5f, 1e-3f);
  const auto sweep = Physics::SphereCast({-5, 3, 0}, 0.5f, {1, 0, 0}, 30);
  ASSERT_TRUE(sweep);
  EXPECT_EQ(&sweep->collider->object(), &car);
  EXPECT_NEAR(sweep->distance, 15 - 1 - 0.5f, 0.05f);
  const std::vector<Collider*> near = Physics::OverlapSphere({10, 3, 2.5f}, 1);
  EXPECT_EQ(near.size(), 1u);
  EXPECT_TRUE(Physics::OverlapSphere({10, 3, 6}, 1).empty());

  // Back in the dynamics: it falls, and moves on with the velocity it was given.
  body.SetSimulated(true);
  Run(0.5);
  EXPECT_LT(car.transform().position().y, 2.9f);
  EXPECT_GT(car.transform().position().z, 1.5f);
  EXPECT_TRUE(body.isSimulated());
}

// One enter and one exit whichever way the body moves through a zone: moved by hand out of
// the dynamics, or taken out of it and put back while inside.
TEST_F(PhysicsTest, ABodyOutOfTheDynamicsEntersAndLeavesTriggersOnce) {
  Object& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  Recorder& zoneLog = zone.AddComponent<Recorder>();
  Object& car = engine.CreateObject("Car");
  car.transform().SetPosition({-4, 0, 0});
  RigidBody& body = car.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  car.AddComponent<SphereCollider>().SetRadius(0.5f);
  Recorder& carLog = car.AddComponent<Recorder>();
  body.SetSimulated(false);
  for (int i = 0; i < 50; ++i) {  // in from x = -1.5, still inside at 0.9
    car.transform().SetPosition({-4 + 0.1f * static_cast<float>(i), 0, 0});
    engine.Tick(kStep);
    if (i == 40) body.SetSimulated(true);  // inside, at x = 0
    if (i == 45) body.SetSimulated(false);
  }
  EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Car"}));
  EXPECT_EQ(carLog.events, (std::vector<std::string>{"enter Zone"}));
  for (int i = 0; i < 20; ++i) {
    car.transform().SetPosition({2 + 0.1f * static_cast<float>(i), 0, 0});
    engine.Tick(kStep);
  }
  EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Car", "exit Car"}));
  EXPECT_EQ(carLog.events, (std::vector<std::string>{"enter Zone", "exit Zone"}));

  // A zone removed while the body stands in it says so once.
  car.transform().SetPosition({0, 0, 0});
  Run(0.5);
  EXPECT_EQ(carLog.Count("enter"), 2);
  zone.GetComponent<BoxCollider>()->SetEnabled(false);
  Run(0.2);
  EXPECT_EQ(carLog.Count("exit"), 2);
}

TEST_F(PhysicsTest, AJointLetsGoOfABodyOutOfTheDynamicsAndHoldsAgainWhenItIsBack) {
  Object& a = BoxBody("A", {0, 5, 0});
  Object& b = BoxBody("B", {0, 3, 0});
  auto& hinge = b.AddComponent<HingeJoint>();
  hinge.SetConnectedBody(&Body(a));
  hinge.SetAnchor({0, 1, 0});
  Body(a).SetUseGravity(false);
  Body(a).SetKinematic(true);
  Run(0.5);
  EXPECT_NEAR(b.transform().position().y, 3, 0.05f) << "hangs from A";
  EXPECT_TRUE(hinge.connected());
  Body(a).SetSimulated(false);
  EXPECT_FALSE(hinge.connected());
  Run(0.5);
  EXPECT_LT(b.transform().position().y, 2) << "let go while A is out of the dynamics";
  EXPECT_FALSE(hinge.connected());
  Body(a).SetSimulated(true);
  EXPECT_TRUE(hinge.connected());
  const float caught = b.transform().position().y;
  Run(0.5);
  EXPECT_NEAR(b.transform().position().y, caught, 0.1f) << "held again, where it was";
}

}  // namespace
}  // namespace engine::test
