// The bus and a level crossing: driving through the start trigger starts the crossing, and a
// bus standing on the rails when the train comes is hit, which costs a crash.
#include <gtest/gtest.h>

#include "../bus_body/bus_rig.h"
#include "crossing_scene.h"
#include "engine/physics/rigid_body.h"

namespace crossingtest {
namespace {

constexpr float kTrackZ = 120;  // past the rig's stop zones

TEST(BusAtACrossing, ItsApproachStartsTheCrossingAndTheTrainHitsItOnTheRails) {
  bustest::BusRig rig;
  CrossingScene scene(rig.engine, kTrackZ, -90);
  rig.MoveTo(scene.start->transform().position().z - 15);
  rig.Run(0.1);
  ASSERT_FALSE(scene.crossing->already_done);
  ASSERT_TRUE(rig.RunUntil(
      [&] {
        rig.body->SetVelocity({0, 0, 8});
        return scene.crossing->already_done;
      },
      4))
      << "driving through the start trigger did not start the crossing";
  EXPECT_FALSE(scene.crossing->traffic_go);
  EXPECT_EQ(scene.stop0->tag(), "caleferata_stop");

  // The bus stops on the rails and waits there for the train.
  rig.MoveTo(kTrackZ);
  rig.body->SetVelocity({0, 0, 0});
  const int xp = rig.main->xp_points;
  ASSERT_TRUE(rig.RunUntil([&] { return rig.main->xp_points < xp; }, 15))
      << "the train went through the bus";
  EXPECT_EQ(rig.main->xp_points, xp - 50);
}

}  // namespace
}  // namespace crossingtest
