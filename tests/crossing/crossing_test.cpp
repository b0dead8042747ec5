// The level crossing's sequence: started once by the bus's call, the road closed while the
// barriers come down and the train runs, opened in the frame the arms pass 85 degrees, the
// train removed as it leaves the crossing's trigger; a train that comes early, and a pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "crossing_scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "game/profile/drive_pause.h"
#include "game/bus/level_crossing.h"

namespace crossingtest {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class CrossingTest : public ::testing::Test {
 protected:
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  template <class F>
  bool RunUntil(F&& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Tick();
      if (done()) return true;
    }
    return false;
  }
  // Starts the crossing the way the bus does: through the component it finds on the start
  // trigger's parent.
  void InitiateAsTheBus() {
    game::LevelCrossing* lc =
        scene.start->transform().parent()->object().GetComponent<game::LevelCrossing>();
    ASSERT_TRUE(lc);
    lc->Initiate();
  }
  void ExpectRoad(bool open) {
    const char* tag = open ? "caleferata_go" : "caleferata_stop";
    EXPECT_EQ(scene.crossing->traffic_go, open);
    EXPECT_EQ(scene.stop0->tag(), tag);
    EXPECT_EQ(scene.stop1->tag(), tag);
  }

  engine::Engine engine;
  CrossingScene scene{engine, 0, -80};
};

TEST_F(CrossingTest, RunsOnceFromTheBusesCallToTheTrainsRemoval) {
  Tick(3);
  ExpectRoad(true);
  InitiateAsTheBus();
  ExpectRoad(false);
  EXPECT_TRUE(scene.crossing->close_barriers);
  EXPECT_TRUE(scene.crossing->train_go);

  // Down at a rate of 1 per second: under 5 degrees in about 2.9 s, both arms alike.
  ASSERT_TRUE(RunUntil([&] { return !scene.crossing->close_barriers; }, 4));
  EXPECT_LE(scene.ArmAngle(1), 5);
  EXPECT_NEAR(scene.ArmAngle(0), scene.ArmAngle(1), 0.01);
  EXPECT_GT(engine.clock().time(), 2.5);
  ExpectRoad(false);

  // The train runs along its up axis, never faster than 15 m/s, and is gone once through.
  float top = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (const engine::RigidBody* b = scene.TrainBody()) {
          const engine::Vec3 v = b->velocity();
          EXPECT_NEAR(v.y, 0, 1e-3);
          EXPECT_NEAR(v.z, 0, 1e-3);
          top = std::max(top, v.x);
        }
        return !scene.train;
      },
      15));
  EXPECT_NEAR(top, 15, 0.05);
  EXPECT_FALSE(scene.crossing->train_go);
  ExpectRoad(true);
  EXPECT_GE(scene.ArmAngle(1), 85);

  // A second pass of the bus starts nothing.
  const float up0 = scene.ArmAngle(0), up1 = scene.ArmAngle(1);
  InitiateAsTheBus();
  Tick(60);
  ExpectRoad(true);
  EXPECT_FALSE(scene.crossing->close_barriers);
  EXPECT_FALSE(scene.crossing->open_barriers);
  EXPECT_FLOAT_EQ(scene.ArmAngle(0), up0);
  EXPECT_FLOAT_EQ(scene.ArmAngle(1), up1);
}

// What a car in a stop collider hears: the trigger entries, with the zone's tag then.
struct EntryLog : engine::Component {
  std::vector<std::string> tags;
  void OnTriggerEnter(engine::Collider& other) override { tags.push_back(other.tag()); }
};

TEST_F(CrossingTest, ACarAlreadyInAStopColliderIsNotToldWhenTheRoadCloses) {
  Object& car = engine.CreateObject("Car");
  car.transform().SetPosition(scene.stop0->transform().position());
  auto& body = car.AddComponent<engine::RigidBody>();
  body.SetUseGravity(false);
  car.AddComponent<engine::BoxCollider>().SetSize({1.8f, 1.4f, 4});
  auto& log = car.AddComponent<EntryLog>();
  Tick(5);
  ASSERT_EQ(log.tags, std::vector<std::string>{"caleferata_go"});

  InitiateAsTheBus();
  Tick(30);
  ExpectRoad(false);
  EXPECT_EQ(log.tags, std::vector<std::string>{"caleferata_go"}) << "no second entry";
}

TEST_F(CrossingTest, TheRoadOpensInTheFrameTheArmsReach85Degrees) {
  InitiateAsTheBus();
  ASSERT_TRUE(RunUntil([&] { return scene.crossing->open_barriers; }, 15));
  ASSERT_TRUE(scene.train) << "the rise starts with the train in the trigger";
  int frames = 0;
  while (scene.crossing->open_barriers && frames < 100) {
    ExpectRoad(false);
    Tick();
    ++frames;
    // Checked in every frame: the road is open exactly when the arm is at 85 or more.
    EXPECT_EQ(scene.crossing->traffic_go, scene.ArmAngle(1) >= 85) << frames;
  }
  ExpectRoad(true);
  EXPECT_TRUE(scene.train) << "open before the train has left";
  // From about 5 degrees in 2-degree steps: some 40 frames.
  EXPECT_GE(frames, 39);
  EXPECT_LE(frames, 42);
}

TEST_F(CrossingTest, ATrainBeforeTheBarriersAreDownStillOpensTheRoad) {
  // Its front 10 m short of the trigger: it gets there in about 1.2 s, the arms at some 30
  // degrees on their way down.
  scene.train->transform().SetPosition({scene.trigger_from - 20, 0, 0});
  Tick(2);
  InitiateAsTheBus();
  ASSERT_TRUE(RunUntil([&] { return scene.crossing->open_barriers; }, 3));
  EXPECT_GT(scene.ArmAngle(1), 10) << "the train came after the arms were down";
  EXPECT_FALSE(scene.crossing->close_barriers) << "the rise ends the lowering";
  ASSERT_TRUE(RunUntil([&] { return scene.crossing->traffic_go; }, 1.5));
  ExpectRoad(true);
  EXPECT_GE(scene.ArmAngle(1), 85);
  const float up = scene.ArmAngle(1);
  Tick(60);
  EXPECT_FLOAT_EQ(scene.ArmAngle(1), up) << "the arms rest once up";
}

TEST_F(CrossingTest, PauseHoldsTheBarriersAndThePushOfTheTrain) {
  InitiateAsTheBus();
  Tick(10);
  const auto hold = [&](const char* when) {
    SCOPED_TRACE(when);
    game::DrivePause::on = true;
    const float a0 = scene.ArmAngle(0), a1 = scene.ArmAngle(1);
    const bool go = scene.crossing->traffic_go;
    // The push of the last frame before the pause lands in the next physics step; after it
    // the train only coasts.
    Tick(2);
    const float v = glm::length(scene.TrainBody()->velocity());
    Tick(60);
    EXPECT_FLOAT_EQ(scene.ArmAngle(0), a0);
    EXPECT_FLOAT_EQ(scene.ArmAngle(1), a1);
    EXPECT_NEAR(glm::length(scene.TrainBody()->velocity()), v, 1e-3) << "not pushed";
    EXPECT_EQ(scene.crossing->traffic_go, go);
    game::DrivePause::on = false;
  };
  ASSERT_LT(glm::length(scene.TrainBody()->velocity()), 14) << "still speeding up";
  hold("while lowering");
  ASSERT_TRUE(RunUntil([&] { return scene.crossing->open_barriers; }, 15));
  Tick(10);
  hold("while rising");
  // Unpaused, both go on to the end.
  ASSERT_TRUE(RunUntil([&] { return scene.crossing->traffic_go && !scene.train; }, 10));
}

}  // namespace
}  // namespace crossingtest
