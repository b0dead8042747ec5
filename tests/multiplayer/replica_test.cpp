// A replica of a remote bus ("VehiclesMultiplayer/bus0"): it follows its participant's reported
// pose a tenth of the way a frame (kinematic, or dynamic while touching the player's bus),
// spins its wheels only near the player, blinks its indicators on the one-second cycle, and
// sets its lamps and horn as the Part's messages say; messages of others and types above 9
// change nothing.
#include <cmath>

#include "engine/render/projector.h"
#include "room_fixture.h"

namespace kbtest {
namespace {

class ReplicaTest : public RoomScene {
 protected:
  // A replica of p1 at the origin, the player's bus `away` metres off.
  game::MultiplayerController& Replica(float away = 500) {
    LocalBus({away, 0, 0});
    Announce("p1", 0, 0);
    Frames(1);  // Start: every lamp dark
    return *mp->Replica(0);
  }
  static bool AnyLit(const std::vector<engine::Ref<game::VehicleLight>>& lamps) {
    for (const auto& l : lamps)
      if (l && l->lit()) return true;
    return false;
  }
  static bool AllLit(const std::vector<engine::Ref<game::VehicleLight>>& lamps) {
    for (const auto& l : lamps)
      if (!l || !l->lit()) return false;
    return !lamps.empty();
  }
};

TEST_F(ReplicaTest, ItCoversATenthOfTheWayToTheReportedPoseEachFrame) {
  game::MultiplayerController& r = Replica();
  Deliver("p1", game::PositionMessage({10, 0, 0}));
  Deliver("p1", game::RotationMessage({0, 90, 0}));
  Frames(1);
  EXPECT_NEAR(r.transform().position().x, 1.0f, 1e-4);
  Frames(1);
  EXPECT_NEAR(r.transform().position().x, 1.9f, 1e-4);
  const float yaw = r.transform().eulerAngles().y;
  EXPECT_GT(yaw, 5);
  EXPECT_LT(yaw, 25);
  Frames(200);  // with no new messages it settles on the last report
  EXPECT_NEAR(r.transform().position().x, 10.0f, 1e-3);
  EXPECT_NEAR(r.transform().eulerAngles().y, 90.0f, 0.1);
  // Someone else's report is not this replica's.
  Deliver("p2", game::PositionMessage({-50, 0, 0}));
  Frames(5);
  EXPECT_NEAR(r.transform().position().x, 10.0f, 1e-3);
}

TEST_F(ReplicaTest, ItIsKinematicAwayFromThePlayersBusAndDynamicWithinAMetre) {
  game::MultiplayerController& r = Replica(0.5f);
  const auto* body = r.object().GetComponent<engine::RigidBody>();
  ASSERT_NE(body, nullptr);
  Frames(1);
  EXPECT_FALSE(body->isKinematic()) << "the buses touch";
  drive->bus->transform().SetPosition({30, 0, 0});
  Frames(1);
  EXPECT_TRUE(body->isKinematic());
}

TEST_F(ReplicaTest, ItSpinsItsWheelsOnlyWithinFiftyMetres) {
  for (const float away : {30.0f, 80.0f}) {
    game::MultiplayerController& r = Replica(away);
    const engine::Quat before = r.Wheel_FL->transform().localRotation();
    Deliver("p1", game::PositionMessage({0, 0, 20}));
    Frames(10);
    const float turned =
        glm::degrees(glm::angle(before * glm::inverse(r.Wheel_FL->transform().localRotation())));
    if (away < 50)
      EXPECT_GT(turned, 1.0f) << "at " << away << " m";
    else
      EXPECT_LT(turned, 1e-3f) << "at " << away << " m";
    mp->OnParticipantLeft("p1");
    Frames(1);
  }
}

TEST_F(ReplicaTest, IndicatorsBlinkDarkThenLitEachSecondAndKeepTheirStateWhenCleared) {
  game::MultiplayerController& r = Replica();
  r.last_update_blinkers = static_cast<float>(engine::Time::time());
  Deliver("p1", game::IndicatorsMessage(true, false));
  EXPECT_FALSE(AnyLit(r.blinkers_left)) << "the message itself lights nothing";
  Frames(30);  // 0.5 s into the cycle: dark
  EXPECT_FALSE(AnyLit(r.blinkers_left));
  Frames(12);  // 0.7 s: lit
  EXPECT_TRUE(AllLit(r.blinkers_left));
  EXPECT_FALSE(AnyLit(r.blinkers_right));
  // Cleared while lit: the lamps stay as they are until a message sets a flag again.
  Deliver("p1", game::IndicatorsMessage(false, false));
  Frames(60);
  EXPECT_TRUE(AllLit(r.blinkers_left));
  // Both flags: the hazard lights blink both sides.
  r.Blinkers(0, false);
  Deliver("p1", game::IndicatorsMessage(true, true));
  bool bothLit = false;
  for (int i = 0; i < 60 && !bothLit; ++i) {
    Frames(1);
    bothLit = AllLit(r.blinkers_left) && AllLit(r.blinkers_right);
  }
  EXPECT_TRUE(bothLit);
}

TEST_F(ReplicaTest, HeadlightPhasesLightTheirBeamsAndAimThePool) {
  game::MultiplayerController& r = Replica();
  engine::Object& pool = *r.projection_light;
  Deliver("p1", game::HeadlightsMessage(2));
  EXPECT_TRUE(AllLit(r.high_beam));
  EXPECT_FALSE(AnyLit(r.low_beam));
  EXPECT_TRUE(pool.activeSelf());
  EXPECT_NEAR(pool.transform().eulerAngles().x, 5, 1e-3);
  EXPECT_EQ(pool.GetComponent<engine::Projector>()->farClipPlane, 50);
  // High to low leaves the high beams lit.
  Deliver("p1", game::HeadlightsMessage(1));
  EXPECT_TRUE(AllLit(r.high_beam));
  EXPECT_TRUE(AllLit(r.low_beam));
  EXPECT_NEAR(pool.transform().eulerAngles().x, 10, 1e-3);
  EXPECT_EQ(pool.GetComponent<engine::Projector>()->farClipPlane, 15);
  // A phase of 3 is kept and changes no lamp.
  Deliver("p1", game::HeadlightsMessage(3));
  EXPECT_EQ(r.headlight_phase, 3);
  EXPECT_TRUE(AllLit(r.high_beam));
  Deliver("p1", game::HeadlightsMessage(0));
  EXPECT_FALSE(AnyLit(r.high_beam) || AnyLit(r.low_beam));
  EXPECT_FALSE(pool.activeSelf());
}

TEST_F(ReplicaTest, BrakeLightsAndHornFollowTheirMessagesAndTypesAboveNineChangeNothing) {
  game::MultiplayerController& r = Replica();
  Deliver("p1", game::BrakeLightsMessage(true));
  EXPECT_TRUE(AllLit(r.stops));
  Deliver("p1", game::HornMessage(true));
  EXPECT_TRUE(r.sound_horn->isPlaying());
  Deliver("p1", game::HornMessage(false));
  EXPECT_FALSE(r.sound_horn->isPlaying());
  Deliver("p1", {6});  // too short: refused
  EXPECT_TRUE(AllLit(r.stops));
  const engine::Vec3 at = r.syncPosition;
  Deliver("p1", {10, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0});
  Deliver("p1", {200, 1});
  EXPECT_EQ(r.syncPosition, at);
  EXPECT_TRUE(AllLit(r.stops));
  Deliver("p1", game::BrakeLightsMessage(false));
  EXPECT_FALSE(AnyLit(r.stops));
}

}  // namespace
}  // namespace kbtest
