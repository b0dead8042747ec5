// The bus-stop cycle from the bus's side: the zone and arrival at rest, the doors button,
// boarding into the seats, alighting one figure a second, departure once door 0 is nearly
// shut, and the leg allowances handed to the gameplay controller.
#include <gtest/gtest.h>

#include "bus_rig.h"
#include "engine/core/log.h"
#include "game/gameplay/bus_stop.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/pasager.h"
#include "game/profile/level.h"

namespace bustest {
namespace {

using game::Level;

TEST(BusStopZone, RollingThroughNeverOffersTheDoorsAndTheButtonDoesNothingAway) {
  BusRig rig;
  rig.Run(0.1);
  rig.vehicle->BusDoors();  // far from any stop
  EXPECT_FALSE(rig.vehicle->bus_doors_opened);
  EXPECT_EQ(rig.door0->dir, 0);

  // Through the ordinary stop at 36 km/h.
  rig.controller->vehicleSpeed = 36;
  rig.body->SetVelocity({0, 0, 10});
  bool inside = false, offered = false;
  while (rig.bus->transform().position().z < BusRig::kStopZ + 25) {
    rig.body->SetVelocity({0, 0, 10});
    rig.engine.Tick(kFrame);
    inside |= rig.vehicle->entered_bus_collider;
    offered |= rig.Shown(rig.panelDoors) || rig.vehicle->entered_bus_stop;
  }
  EXPECT_TRUE(inside) << "the zone was never entered";
  EXPECT_FALSE(offered);
  EXPECT_FALSE(rig.vehicle->entered_bus_collider);
  EXPECT_EQ(rig.vehicle->bus_stop, nullptr);
  rig.vehicle->BusDoors();
  EXPECT_FALSE(rig.vehicle->bus_doors_opened);
  EXPECT_EQ(rig.main->current_bus_station, 0);
}

TEST(BusStopZone, RestInsideOffersTheDoorsAndLeavingWithdrawsThem) {
  BusRig rig;
  rig.ArriveAt(*rig.stopZone);
  EXPECT_TRUE(rig.Shown(rig.panelDoors));
  EXPECT_FALSE(rig.vehicle->entered_bus_collider);
  EXPECT_EQ(rig.vehicle->bus_stop, rig.stopZone);

  rig.MoveTo(BusRig::kStopZ + 25);  // away before opening
  EXPECT_FALSE(rig.Shown(rig.panelDoors));
  EXPECT_FALSE(rig.vehicle->entered_bus_stop);
  EXPECT_EQ(rig.vehicle->bus_stop, nullptr);
  rig.vehicle->BusDoors();
  EXPECT_FALSE(rig.vehicle->bus_doors_opened);
}

TEST(BusStopCycle, OpenBoardCloseAndLeaveWhileDoorZeroIsNearlyShut) {
  BusRig rig;
  const engine::LogCapture log;
  rig.Run(0.1);
  EXPECT_EQ(rig.main->sec_to_next_stop, 75);  // the first leg's allowance, at the start
  rig.ArriveAt(*rig.stopZone);
  rig.main->sec_to_next_stop = 12;  // arrived in time

  rig.vehicle->BusDoors();
  EXPECT_TRUE(rig.vehicle->bus_doors_opened);
  EXPECT_EQ(rig.main->current_bus_station, 1);
  EXPECT_EQ(rig.vehicle->sec_to_next, 45);
  EXPECT_EQ(rig.door0->dir, 1);
  EXPECT_EQ(rig.door1->dir, 1);
  EXPECT_EQ(rig.vehicle->suspensions_dir, -1);
  EXPECT_EQ(rig.main->tot_passengers, 3);
  EXPECT_EQ(rig.main->tot_routes_on_time, 1);
  EXPECT_TRUE(rig.Shown(rig.cinemaDown) && rig.Shown(rig.cinemaUp));
  EXPECT_TRUE(rig.vehicle->sound_passengers->isPlaying());
  EXPECT_FALSE(rig.vehicle->pass_exiting);  // nobody aboard yet

  // The close button only comes back with the third passenger seated.
  rig.HudAsDoorsOpen();
  rig.Board(2, 4);
  EXPECT_FALSE(rig.Shown(rig.panelDoors));
  EXPECT_FALSE(rig.Shown(rig.doorsClose));
  rig.Board(1, 4);
  EXPECT_TRUE(rig.Shown(rig.panelDoors));
  EXPECT_TRUE(rig.Shown(rig.doorsClose));
  EXPECT_FALSE(rig.Shown(rig.doorsOpen));
  EXPECT_FALSE(rig.vehicle->sound_passengers->isPlaying());
  EXPECT_EQ(rig.vehicle->passengers_onboard, 3);
  EXPECT_EQ(rig.vehicle->temp_entered, 0);

  ASSERT_TRUE(rig.RunUntil([&] { return rig.door0->doors_open; }));
  rig.main->sec_to_next_stop = 7;  // the old leg still runs while the doors are open
  rig.vehicle->BusDoors();
  EXPECT_EQ(rig.door0->dir, -1);
  EXPECT_EQ(rig.vehicle->suspensions_dir, 1);
  EXPECT_FALSE(rig.Shown(rig.panelDoors));
  EXPECT_TRUE(rig.vehicle->closedoors);  // first route of the first map: no advert
  EXPECT_EQ(log.Count("Door close.............."), 1);
  EXPECT_EQ(log.Count("Current :1"), 1);

  ASSERT_TRUE(rig.RunUntil([&] { return !rig.vehicle->closedoors; }));
  EXPECT_FALSE(rig.vehicle->entered_bus_stop);
  EXPECT_FALSE(rig.vehicle->bus_doors_opened);
  EXPECT_EQ(rig.door0->dir, -1) << "the stop ends while door 0 is still closing";
  EXPECT_FALSE(rig.door0->doors_open);
  EXPECT_EQ(rig.main->sec_to_next_stop, 45);  // the next leg starts
  EXPECT_EQ(rig.main->xp_points, 250);        // judged on the leg just finished: in time
}

TEST(BusStopCycle, LateArrivalIsNotOnTimeAndLegsBeyondTheRouteKeepTheLastAllowance) {
  BusRig rig;
  rig.ArriveAt(*rig.stopZone);
  rig.main->sec_to_next_stop = -4;
  rig.main->current_bus_station = 2;  // the last entry is next
  rig.vehicle->sec_to_next = 99;
  rig.vehicle->BusDoors();
  EXPECT_EQ(rig.main->tot_routes_on_time, 0);
  EXPECT_EQ(rig.main->tot_passengers, 3);
  EXPECT_EQ(rig.main->current_bus_station, 3);
  EXPECT_EQ(rig.vehicle->sec_to_next, 99);

  rig.Board(3);
  rig.vehicle->BusDoors();
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.vehicle->bus_doors_opened; }));
  EXPECT_EQ(rig.main->xp_points, 100);  // the late award
  EXPECT_EQ(rig.main->sec_to_next_stop, 99);
}

TEST(BusStopCycle, InTimeArrivalThatRunsOutAtTheStopEarnsTheLateAward) {
  BusRig rig;
  rig.ArriveAt(*rig.stopZone);
  rig.main->sec_to_next_stop = 3;
  rig.vehicle->BusDoors();
  EXPECT_EQ(rig.main->tot_routes_on_time, 1);
  rig.Board(3);
  rig.main->sec_to_next_stop = -2;  // the rest of the leg went by at the stop
  Level::map = 1;                   // adverts may show here, but none is available
  rig.vehicle->BusDoors();
  EXPECT_TRUE(rig.vehicle->closedoors);
  Level::map = 0;
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.vehicle->bus_doors_opened; }));
  EXPECT_EQ(rig.main->xp_points, 100);
  EXPECT_EQ(rig.main->tot_routes_on_time, 1);
}

TEST(BusStopCycle, FreeRideLeavesTheCountdownAlone) {
  BusRig rig;
  Level::free_ride = 1;
  rig.Run(0.1);
  EXPECT_EQ(rig.main->sec_to_next_stop, 60);
}

TEST(Alighting, OneOfSixLeavesAboutASecondAfterTheDoorsOpenNoneOfFive) {
  for (const int aboard : {5, 6}) {
    SCOPED_TRACE(testing::Message() << aboard << " aboard");
    BusRig rig;
    rig.Run(0.1);
    rig.Board(aboard - 2, 2);
    rig.Board(2, 5);
    rig.ArriveAt(*rig.stopZone);
    rig.vehicle->BusDoors();
    rig.Run(0.9);
    EXPECT_EQ(rig.Alighted(), 0);
    rig.Run(3);
    const int leaving = aboard > 5 ? 1 : 0;
    EXPECT_EQ(rig.Alighted(), leaving);
    EXPECT_EQ(rig.vehicle->passengers_onboard, aboard - leaving);
    EXPECT_FALSE(rig.vehicle->pass_exiting);
  }
}

TEST(Alighting, FigureStartsAtTheDoorWithItsWalkOnTheExitSteps) {
  BusRig rig;
  rig.Run(0.1);
  rig.Board(6, 3);  // only three seats of type 3: the rest are counted, not shown
  rig.ArriveAt(*rig.stopZone);
  rig.vehicle->BusDoors();
  ASSERT_TRUE(rig.RunUntil([&] { return rig.Alighted() == 1; }, 2));

  const auto figures = rig.engine.FindObjectsOfType<game::Pasager>();
  ASSERT_EQ(figures.size(), 1u);
  const game::Pasager& p = *figures[0];
  const engine::Object& root = p.transform().parent()->object();
  EXPECT_EQ(root.name(), "exitpasager3");
  const auto near = [](const Vec3& a, const Vec3& b) { return glm::distance(a, b) < 1e-3f; };
  EXPECT_TRUE(
      near(root.transform().position(), rig.vehicle->exit_spawn_point->transform().position()));
  for (size_t i = 0; i < 4; ++i)
    EXPECT_TRUE(near(p.path_points[i]->transform().position(),
                     rig.vehicle->exit_steps[i]->transform().position()))
        << "point " << i;
  // The last shown of the first three seats of type 3 is the one emptied.
  const auto& seats = rig.vehicle->passengers_sit_tip3;
  EXPECT_TRUE(seats[0]->activeSelf() && seats[1]->activeSelf());
  EXPECT_FALSE(seats[2]->activeSelf());
  EXPECT_EQ(rig.vehicle->pass_sit_index_3, 2);
}

TEST(Alighting, FinalStopEmptiesTheBusOnePerSecondAndEndsTheRoute) {
  BusRig rig;
  rig.Run(0.1);
  rig.Board(2, 0);
  rig.Board(1, 1);
  rig.Board(1, 6);
  rig.ArriveAt(*rig.finalZone);
  rig.vehicle->BusDoors();
  EXPECT_FALSE(rig.finalZone->activeSelf());  // the stop is taken away
  EXPECT_TRUE(rig.vehicle->pass_exiting);
  EXPECT_EQ(rig.vehicle->pass_to_exit, 4);
  EXPECT_TRUE(rig.main->win_or_fail);
  EXPECT_EQ(rig.main->xp_points, 1000);

  const double opened = rig.Now();
  std::vector<double> times;
  while (rig.Now() - opened < 6) {
    rig.engine.Tick(kFrame);
    if (rig.Alighted() > static_cast<int>(times.size())) times.push_back(rig.Now() - opened);
  }
  ASSERT_EQ(times.size(), 4u);
  for (size_t i = 0; i < times.size(); ++i)
    EXPECT_NEAR(times[i], 1.0 * static_cast<double>(i + 1), 0.1) << "passenger " << i;
  EXPECT_EQ(rig.vehicle->passengers_onboard, 0);
  EXPECT_FALSE(rig.vehicle->pass_exiting);
  for (int t = 0; t < game::Vehicle::kSeatGroups; ++t) {
    EXPECT_EQ(rig.vehicle->SeatIndex(t), 0);
    for (const auto& seat : rig.vehicle->SeatGroup(t)) EXPECT_FALSE(seat->activeSelf());
  }
  // Types in seat-group order: 0, 0, 1, 6.
  EXPECT_EQ(rig.pool->SpawnedCount("exitpasager0"), 2);
  EXPECT_EQ(rig.pool->SpawnedCount("exitpasager1"), 1);
  EXPECT_EQ(rig.pool->SpawnedCount("exitpasager6"), 1);
}

// A career route's stops in their order: the ordinary stop first, then the finish.
void NumberTheRoute(BusRig& rig) {
  rig.stopZone->GetComponent<game::BusStop>()->route_index = 0;
  rig.finalZone->GetComponent<game::BusStop>()->route_index = 1;
}

// Opens the doors at the ordinary stop, boards its group, closes and leaves.
void ServeOrdinaryStop(BusRig& rig) {
  rig.ArriveAt(*rig.stopZone);
  rig.vehicle->BusDoors();
  rig.Board(3);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.door0->doors_open; }));
  rig.vehicle->BusDoors();
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.vehicle->bus_doors_opened; }));
}

TEST(RouteOrder, AServedStopOffersNothingWhenTheBusComesBack) {
  BusRig rig;
  NumberTheRoute(rig);
  ServeOrdinaryStop(rig);
  ASSERT_EQ(rig.main->current_bus_station, 1);
  const int xp = rig.main->xp_points;

  rig.MoveTo(BusRig::kStopZ + 25);
  rig.controller->vehicleSpeed = 0;
  rig.MoveTo(BusRig::kStopZ);  // back into the used stop's zone, at rest
  rig.Run(0.5);
  EXPECT_FALSE(rig.vehicle->entered_bus_stop);
  EXPECT_FALSE(rig.Shown(rig.panelDoors));
  rig.vehicle->BusDoors();
  EXPECT_FALSE(rig.vehicle->bus_doors_opened);
  EXPECT_EQ(rig.main->current_bus_station, 1);
  EXPECT_EQ(rig.main->tot_passengers, 3);
  EXPECT_EQ(rig.main->xp_points, xp);
}

TEST(RouteOrder, TheFinishWaitsForTheStopsBeforeIt) {
  BusRig rig;
  NumberTheRoute(rig);
  rig.controller->vehicleSpeed = 0;
  rig.MoveTo(BusRig::kFinalZ);  // straight to the finish
  rig.Run(0.5);
  EXPECT_FALSE(rig.vehicle->entered_bus_stop);
  rig.vehicle->BusDoors();
  EXPECT_FALSE(rig.main->win_or_fail);
  EXPECT_EQ(rig.main->current_bus_station, 0);

  ServeOrdinaryStop(rig);
  rig.ArriveAt(*rig.finalZone);  // now it is next
  rig.vehicle->BusDoors();
  EXPECT_TRUE(rig.main->win_or_fail);
}

TEST(RouteOrder, MultiplayerStopsAreServedInAnyOrder) {
  BusRig rig;
  NumberTheRoute(rig);
  Level::multiplayer = 1;
  rig.main->current_bus_station = 5;  // the room's stops keep no order
  rig.ArriveAt(*rig.stopZone);
  rig.vehicle->BusDoors();
  EXPECT_TRUE(rig.vehicle->bus_doors_opened);
}

TEST(BusStopZone, ReversingThroughAStopIsNotArriving) {
  BusRig rig;
  rig.controller->vehicleSpeed = -6;  // backing up at 6 km/h
  rig.MoveTo(BusRig::kStopZ);
  rig.Run(0.5);
  EXPECT_TRUE(rig.vehicle->entered_bus_collider);
  EXPECT_FALSE(rig.vehicle->entered_bus_stop);
  EXPECT_FALSE(rig.Shown(rig.panelDoors));

  // Reversing fast, then creeping back at 3 km/h, then at rest: one hiss, at rest.
  rig.controller->vehicleSpeed = -20;
  rig.Run(0.1);
  rig.controller->vehicleSpeed = -3;
  rig.Run(0.1);
  EXPECT_FALSE(rig.airSound->isPlaying());
  rig.controller->vehicleSpeed = 0;
  rig.Run(0.1);
  EXPECT_TRUE(rig.airSound->isPlaying());
  EXPECT_TRUE(rig.vehicle->entered_bus_stop);
}

TEST(Seats, FullGroupsAndUnknownTypesCountWithoutAFigure) {
  BusRig rig;
  rig.Run(0.1);
  rig.Board(4, 2);
  rig.vehicle->AddPassengerSitDown(7);
  rig.vehicle->AddPassengerSitDown(-1);
  EXPECT_EQ(rig.vehicle->passengers_onboard, 6);
  EXPECT_EQ(rig.vehicle->pass_sit_index_2, 3);
  int shown = 0;
  for (int t = 0; t < game::Vehicle::kSeatGroups; ++t)
    for (const auto& seat : rig.vehicle->SeatGroup(t)) shown += seat->activeSelf();
  EXPECT_EQ(shown, 3);

  // Emptying: third, second, first; then, with nobody shown, type 0 and nothing hidden.
  const auto& seats = rig.vehicle->passengers_sit_tip2;
  EXPECT_EQ(rig.vehicle->GetPassengerToExit(), 2);
  EXPECT_FALSE(seats[2]->activeSelf());
  EXPECT_EQ(rig.vehicle->GetPassengerToExit(), 2);
  EXPECT_FALSE(seats[1]->activeSelf());
  EXPECT_EQ(rig.vehicle->GetPassengerToExit(), 2);
  EXPECT_FALSE(seats[0]->activeSelf());
  EXPECT_EQ(rig.vehicle->GetPassengerToExit(), 0);
  EXPECT_EQ(rig.vehicle->pass_sit_index_0, 0);
}

}  // namespace
}  // namespace bustest
