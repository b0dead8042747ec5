// Collisions: one OnCollisionEnter per new contact pair with contact points and relative
// velocity, to both sides; the layer matrix keeps layers apart.
#include "physics_fixture.h"

namespace engine::test {
namespace {

TEST_F(PhysicsTest, CollisionReportsContactsAndRelativeVelocityToBothSidesOnce) {
  Object& ground = Ground(9);
  Recorder& groundLog = ground.AddComponent<Recorder>();
  Object& ball = engine.CreateObject("Ball");
  ball.transform().SetPosition({0, 1, 0});
  ball.AddComponent<SphereCollider>().SetRadius(0.5f);
  RigidBody& rb = ball.AddComponent<RigidBody>();
  rb.SetUseGravity(false);
  rb.SetVelocity({0, -6, 0});
  Recorder& ballLog = ball.AddComponent<Recorder>();

  Run(0.5);
  ASSERT_EQ(ballLog.collisions.size(), 1u);
  ASSERT_EQ(groundLog.collisions.size(), 1u);
  const Collision& seenByBall = ballLog.collisions[0];
  EXPECT_EQ(seenByBall.gameObject->name(), "Ground");
  ASSERT_FALSE(seenByBall.contacts.empty());
  for (const ContactPoint& p : seenByBall.contacts) {
    EXPECT_NEAR(p.point.y, 0, 0.15f);
    EXPECT_NEAR(glm::length(p.normal - Vec3(0, 1, 0)), 0, 1e-3f);  // towards the ball
    EXPECT_LE(p.separation, 0.0f);
  }
  // The ground as seen from the ball comes up at it at 6 m/s.
  EXPECT_NEAR(glm::length(seenByBall.relativeVelocity - Vec3(0, 6, 0)), 0, 0.05f);

  const Collision& seenByGround = groundLog.collisions[0];
  EXPECT_EQ(seenByGround.gameObject->name(), "Ball");
  EXPECT_EQ(seenByGround.collider, ball.GetComponent<SphereCollider>());
  EXPECT_NEAR(glm::length(seenByGround.contacts[0].normal - Vec3(0, -1, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::length(seenByGround.relativeVelocity - Vec3(0, -6, 0)), 0, 0.05f);
  // Resting on the ground is the same contact, not a new one.
  EXPECT_EQ(ballLog.Count("collide"), 1);
  EXPECT_EQ(groundLog.Count("collide"), 1);
}

TEST_F(PhysicsTest, SpheresRestOnBoxTopsAndRollOffTheirEdges) {
  // Spheres against boxes are solved in closed form: a resting ball stands on its radius, a
  // small one on a crate's top stays there, and one over the crate's edge falls past it.
  Ground();
  Box("Crate", {5, 0.5f, 0}, {1, 1, 1});
  auto ball = [&](const char* name, const Vec3& at, float radius) -> Object& {
    Object& o = engine.CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    o.AddComponent<RigidBody>();
    return o;
  };
  Object& onGround = ball("OnGround", {0, 2, 0}, 0.5f);
  Object& onCrate = ball("OnCrate", {5, 2, 0}, 0.2f);
  Object& overEdge = ball("OverEdge", {5.6f, 2, 0}, 0.2f);
  Run(3);
  EXPECT_NEAR(onGround.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(onCrate.transform().position().y, 1.2f, 0.02f);
  EXPECT_NEAR(overEdge.transform().position().y, 0.2f, 0.02f);
}

TEST_F(PhysicsTest, EachColliderOfABodyMakesItsOwnContactPair) {
  Ground();
  // A body of two boxes side by side; both land at once.
  Object& body = BoxBody("Body", {-1, 1, 0});
  Object& right = engine.CreateObject("Right", &body.transform());
  right.transform().SetLocalPosition({2, 0, 0});
  right.AddComponent<BoxCollider>();
  Recorder& bodyLog = body.AddComponent<Recorder>();
  Recorder& rightLog = right.AddComponent<Recorder>();
  Run(1);
  EXPECT_EQ(bodyLog.Count("collide Ground"), 2);  // its own box, and the child's
  EXPECT_EQ(rightLog.Count("collide Ground"), 1);
  ASSERT_EQ(rightLog.collisions.size(), 1u);
  EXPECT_NEAR(rightLog.collisions[0].contacts[0].point.x, 1, 0.55f);
}

struct LayerCase {
  bool ignore;
  bool restsOnGround;
};

class LayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixTest, IgnoredLayersNeitherCollideNorReport) {
  world->IgnoreLayerCollision(8, 9, GetParam().ignore);
  EXPECT_EQ(world->GetIgnoreLayerCollision(9, 8), GetParam().ignore);
  Ground(9);
  Object& box = BoxBody("Box", {0, 2, 0});
  box.SetLayer(8);
  Recorder& log = box.AddComponent<Recorder>();
  // A trigger on the ground's layer: ignored like the ground.
  Object& zone = Box("Zone", {0, 1, 0}, {3, 1, 3}, 9);
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  Run(1.5);
  if (GetParam().restsOnGround) {
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(log.Count("collide"), 1);
    EXPECT_EQ(log.Count("enter"), 1);
  } else {
    EXPECT_LT(box.transform().position().y, -2.0f);
    EXPECT_TRUE(log.events.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Matrix, LayerMatrixTest,
                         ::testing::Values(LayerCase{false, true}, LayerCase{true, false}));

TEST_F(PhysicsTest, ChangingTheMatrixOrALayerLaterTakesEffect) {
  Ground(9);
  Object& box = BoxBody("Box", {0, 0.5f, 0});
  box.SetLayer(8);
  Run(1);
  ASSERT_NEAR(box.transform().position().y, 0.5f, 0.05f);
  world->IgnoreLayerCollision(8, 9);
  Run(0.5);
  EXPECT_LT(box.transform().position().y, 0.0f);  // falls through the ground now
  box.SetLayer(0);
  box.transform().SetPosition({0, 2, 0});
  Run(1.5);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicBodiesWithoutBeingPushed) {
  Ground();
  Object& pusher = BoxBody("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, 1);
  Body(pusher).SetKinematic(true);
  Object& box = BoxBody("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
  Run(0.2);
  for (int i = 0; i < 60; ++i) {
    Body(pusher).MovePosition(Body(pusher).position() + Vec3(3.0f / 60, 0, 0));
    Run(kStep);
  }
  EXPECT_NEAR(pusher.transform().position().x, 1, 0.01f);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 0.01f);
  EXPECT_GT(box.transform().position().x, 1.8f);
}

}  // namespace
}  // namespace engine::test
