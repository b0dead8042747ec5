// The player's bus and the traffic: a car that runs into the bus costs the drive a crash (the
// cars are solid things on their own layer, tagged "Traffic") and turns on the car's hazards;
// a car that sees the bus ahead stops short of it.
#include <gtest/gtest.h>

#include "bus_rig.h"
#include "game/names/layers.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_traffic.h"
#include "test_cars.h"

namespace traffictest {
namespace {

TEST(BusMeetsTraffic, ACarThatHitsTheBusIsACrashOneThatSeesItStops) {
  for (const bool blind : {true, false}) {
    SCOPED_TRACE(blind ? "a car that does not see the bus" : "a car that sees it");
    bustest::BusRig rig;
    rig.Run(1.2);
    BuildTrafficPool(rig.engine);
    engine::Object& path =
        BuildContainer(rig.engine, {{0, 0, 60}, {0, 0, 30}, {0, 0, 0}, {0, 0, -30}}, false);
    auto& spawner = rig.engine.CreateObject("Spawner").AddComponent<game::AI_Traffic>();
    spawner.Go(path, *rig.bus, 1e6f, 1e6f + 1, false, false, -10, false, false);
    spawner.Spawn(spawner.waypoints[0].get(), 1);
    ASSERT_EQ(spawner.totalCars, 1);
    game::AI_Car& car = *rig.engine.FindObjectOfType<game::AI_Car>();
    if (blind) car.myLayerMask = 0;
    const int xp = rig.main->xp_points;
    rig.Run(12);
    const engine::Collider& hull = *car.object().GetComponent<engine::Collider>();
    EXPECT_EQ(hull.tag(), "Traffic");
    EXPECT_EQ(car.object().layer(), game::layers::kTraffic);
    // A blind car pushes on along the bus: each new touch after the crash interval is a crash
    // of its own, so how many depends on how it scrapes along.
    if (blind) {
      EXPECT_GE(rig.main->tot_mistakes, 1);
      EXPECT_EQ(rig.main->xp_points, xp - 50 * rig.main->tot_mistakes);
    } else {
      EXPECT_EQ(rig.main->tot_mistakes, 0);
      EXPECT_EQ(rig.main->xp_points, xp);
    }
    EXPECT_EQ(car.avarii, blind);
    if (!blind) {
      EXPECT_TRUE(car.obstacle);
      EXPECT_GT(car.transform().position().z - kCarLength / 2, 6.0f) << "it touched the bus";
    }
  }
}

}  // namespace
}  // namespace traffictest
