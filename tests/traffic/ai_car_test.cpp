// The AI car: it follows its waypoints, slows with its steering, stops for red lights,
// crossings, pedestrian blockers and occupied lanes, and goes back to the pool at the end of
// an open path, when far away and out of sight, or when it cannot move on. Stand-in cars on a
// flat ground; the player's bus is a kinematic box.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "game/traffic/cale_ferata.h"
#include "game/traffic/check_lane.h"
#include "game/traffic/lane.h"
#include "game/traffic/semafor_part.h"
#include "traffic_rig.h"

namespace traffictest {
namespace {

// A trigger box across the lane at z, 4 m deep, tagged `tag`.
Object& Zone(engine::Engine& e, const std::string& tag, float z, Object* parent = nullptr) {
  Object& o = e.CreateObject(tag, parent ? &parent->transform() : nullptr);
  o.SetTag(tag);
  o.transform().SetPosition({0, 0, z});
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.SetTrigger(true);
  box.SetCenter({0, 1.5f, 0});
  box.SetSize({4, 3, 4});
  return o;
}

// A straight open path of 40 waypoints along +z from the origin, the bus beside its start.
class CarTest : public ::testing::Test {
 protected:
  explicit CarTest(bool renderer = false) : rig(renderer) {}

  void SetUp() override {
    path = &BuildContainer(rig.engine, Straight({0, 0, 0}, 40), false);
    bus = &rig.Player({12, 0, -8});  // near enough that a car starts on its body
    spawner = &rig.QuietSpawner(*path, *bus);
  }

  game::AI_Car& Start(int from = 0, const char* model = nullptr) {
    return rig.StartCar(*spawner, from, model);
  }
  float Speed(const game::AI_Car& car) const { return glm::length(Body(car).velocity()); }
  float Z(const game::AI_Car& car) const { return car.transform().position().z; }
  // One physics step of exactly the fixed length.
  void Step() { rig.engine.Tick(rig.engine.clock().fixedDeltaTime()); }

  TrafficRig rig;
  Object* path = nullptr;
  Object* bus = nullptr;
  game::AI_Traffic* spawner = nullptr;
};

// The target speed of each step comes from the steering the step before: 8 m/s less the
// whole part of |steer| × 12.5 (× 25 on a highway).
struct SteerCase {
  float steer;
  bool highway;
  float target;
};

class TargetSpeed : public CarTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(TargetSpeed, FallsWithTheSteering) {
  const SteerCase c = GetParam();
  game::AI_Car& car = Start();
  car.highway = c.highway;
  car.inputSteer = c.steer;
  Step();
  EXPECT_FLOAT_EQ(car.maxSpeed_toSet, c.target);
  EXPECT_TRUE(std::isfinite(car.inputSteer));
}

INSTANTIATE_TEST_SUITE_P(Steering, TargetSpeed,
                         ::testing::Values(SteerCase{0, false, 8}, SteerCase{0.2f, false, 6},
                                           SteerCase{0.65f, false, 0}, SteerCase{5, false, -54},
                                           SteerCase{-5, false, -54}, SteerCase{0.33f, true, 0},
                                           SteerCase{5, true, -117}, SteerCase{-1, true, -17}));

// The forward push follows a positive target only: a car left of its waypoint whose last
// steering was hard left (a target of -54 m/s) is not pushed backwards from rest.
TEST_F(CarTest, NoPushBackwardsTowardsANegativeTarget) {
  game::AI_Car& car = Start();
  rig.Run(0.5);  // settled on the ground
  Body(car).SetVelocity({0, 0, 0});
  car.inputTorque = 1;
  car.inputSteer = -5;
  Step();
  EXPECT_FLOAT_EQ(car.maxSpeed_toSet, -54);
  EXPECT_GT(Forward(car), -0.01f);
  // With the steering back to straight the push drives it forwards again.
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_GT(Forward(car), 0.5f);
}

TEST_F(CarTest, DrivesAlongItsWaypointsAtAboutItsTargetSpeed) {
  game::AI_Car& car = Start();
  rig.Run(8);
  EXPECT_GT(car.currentWaypoint, 8);
  EXPECT_NEAR(car.transform().position().x, 0, 0.2f);
  EXPECT_GT(Speed(car), 7);
  EXPECT_LT(Speed(car), 12);
}

// At a red head the car brakes until it stands and holds; in the step after the head turns
// green it drives again and forgets the head. A head that is yellow when the car comes is
// passed without slowing.
// Beyond the bus's reach a car glides: out of the physics, up a 5 % grade at the path's height,
// as fast as a car on its wheels cruises; when the bus comes near it is a body again and goes
// on at the speed it glided at.
TEST_F(CarTest, AGlidingCarKeepsToItsPathAndSpeedAndIsABodyAgainNearTheBus) {
  std::vector<Vec3> climb = Straight({40, 0, 0}, 40);
  for (Vec3& p : climb) p.y = 0.05f * p.z;
  Object& hill = BuildContainer(rig.engine, climb, false);
  game::AI_Traffic& s = rig.QuietSpawner(hill, *bus);
  bus->transform().SetPosition({100, 0, 60});  // beyond 32 m, within 120 m all the way
  game::AI_Car& car = rig.StartCar(s, 0);
  EXPECT_TRUE(car.gliding());
  EXPECT_FALSE(Body(car).isSimulated());
  rig.Run(10);
  ASSERT_TRUE(car.go);
  EXPECT_TRUE(car.gliding());
  const Vec3 at = car.transform().position();
  EXPECT_NEAR(at.x, 40, 0.2f);
  EXPECT_NEAR(at.y, 0.05f * at.z, 0.15f) << "off the path's height";
  const float glided = Speed(car);
  EXPECT_NEAR(glided, 9.8f, 0.5f);
  bus->transform().SetPosition(at + Vec3(-10, 0, 0));
  Step();
  EXPECT_FALSE(car.gliding());
  EXPECT_TRUE(Body(car).isSimulated());
  EXPECT_NEAR(Speed(car), glided, 1.0f);
}

// On its body near the bus the car drives off in the very step; gliding far from it, out of
// sight, within the few steps it takes at once.
class RedLight : public CarTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RedLight, HoldsAtRedAndDrivesOffInTheStepTheHeadTurnsGreen) {
  const bool near = GetParam();
  bus->transform().SetPosition(near ? Vec3(8, 0, 20) : Vec3(20, 0, -60));
  Object& zone = Zone(rig.engine, "Head", 30);
  auto& head = zone.AddComponent<game::SemaforPart>();
  head.SetRed();
  game::AI_Car& car = Start();
  rig.Run(12);
  ASSERT_EQ(car.semafor.get(), &head);
  EXPECT_EQ(car.gliding(), !near);
  EXPECT_LT(Speed(car), 0.05f);
  EXPECT_LT(Z(car), 30);
  const float held = Z(car);
  rig.Run(5);
  EXPECT_NEAR(Z(car), held, 0.05f) << "the car crept on at red";
  head.SetGreen();
  for (int i = 0; i < (near ? 1 : 3); ++i) Step();
  EXPECT_EQ(car.inputTorque, 1);
  EXPECT_EQ(car.semafor.get(), nullptr);
  rig.Run(3);
  EXPECT_GT(Z(car), held + 3);
}

INSTANTIATE_TEST_SUITE_P(BodyOrGliding, RedLight, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "body" : "gliding"; });

TEST_F(CarTest, PassesAHeadThatIsYellowAndForgetsIt) {
  Object& zone = Zone(rig.engine, "Head", 40);
  auto& head = zone.AddComponent<game::SemaforPart>();
  head.SetYellow();
  game::AI_Car& car = Start();
  float slowest = 100;
  ASSERT_TRUE(rig.RunUntil(
      [&] {
        if (Z(car) > 30) slowest = std::min(slowest, Speed(car));
        return Z(car) > 50;
      },
      15));
  EXPECT_GT(slowest, 5);
  // Red once the car has seen it on: it does not stop the car any more.
  head.SetRed();
  EXPECT_EQ(car.semafor.get(), nullptr);
}

// Whatever holds the car: it stands before the thing and drives on when it clears.
struct Hold {
  const char* name;
  // Builds what holds the car at z = 30 and returns how to clear it.
  std::function<std::function<void()>(engine::Engine&)> make;
};

class HeldBy : public CarTest, public ::testing::WithParamInterface<Hold> {};

TEST_P(HeldBy, StandsUntilItClears) {
  const std::function<void()> clear = GetParam().make(rig.engine);
  game::AI_Car& car = Start();
  rig.Run(12);
  EXPECT_LT(Speed(car), 0.05f);
  EXPECT_LT(Z(car), 33);
  const float held = Z(car);
  clear();
  rig.Run(3);
  EXPECT_GT(Z(car), held + 3);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, HeldBy,
    ::testing::Values(Hold{"closed_level_crossing",
                           [](engine::Engine& e) -> std::function<void()> {
                             Object& crossing = e.CreateObject("Crossing");
                             auto& c = crossing.AddComponent<game::CaleFerata>();
                             c.traffic_go = false;
                             Zone(e, "caleferata_stop", 30, &crossing);
                             return [&c] { c.traffic_go = true; };
                           }},
                      Hold{"pedestrian_blocker",
                           [](engine::Engine& e) -> std::function<void()> {
                             Object& blocker = Zone(e, "traffic_stop_trecere", 30);
                             return [&blocker] { blocker.SetActive(false); };
                           }},
                      Hold{"occupied_lane",
                           [](engine::Engine& e) -> std::function<void()> {
                             Object& laneObject = e.CreateObject("Lane");
                             auto& lane = laneObject.AddComponent<game::Lane>();
                             lane.occupied = true;
                             Zone(e, "start_lane_check", 30).AddComponent<game::CheckLane>().lane =
                                 &lane;
                             return [&lane] { lane.occupied = false; };
                           }},
                      Hold{"car_ahead",
                           [](engine::Engine& e) -> std::function<void()> {
                             Object& other = BuildCar(e, "parked");
                             other.transform().SetPosition({0, 0, 40});
                             other.GetComponent<engine::RigidBody>()->SetKinematic(true);
                             return [&e, &other] { e.Destroy(other); };
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

// The end of the path: an open path takes the car off the road into the pool; a closed one
// sends it on to waypoint 0.
TEST_F(CarTest, AnOpenPathEndsInThePoolAndAClosedOneWraps) {
  game::AI_Car& car = Start(34);
  ASSERT_EQ(spawner->totalCars, 1);
  ASSERT_TRUE(rig.RunUntil([&] { return !car.go; }, 10)) << "never left the road";
  EXPECT_FALSE(car.object().activeSelf());
  EXPECT_EQ(spawner->totalCars, 0);
  EXPECT_EQ(rig.CarsOnRoad(), 0);

  Object& loop = BuildContainer(rig.engine, {{60, 0, 0}, {60, 0, 30}, {90, 0, 15}}, true);
  game::AI_Traffic& ring = rig.QuietSpawner(loop, *bus);
  game::AI_Car& round = rig.StartCar(ring, 1);  // heading for the last waypoint
  ASSERT_EQ(round.currentWaypoint, 2);
  ASSERT_TRUE(rig.RunUntil([&] { return round.currentWaypoint == 0; }, 20));
  EXPECT_TRUE(round.go);
  EXPECT_EQ(ring.totalCars, 1);
}

// Touched by the player's bus, the car flashes its hazards (both sides, lit 0.4 s of every
// 0.75 s) until it is started again.
TEST_F(CarTest, TouchedByTheBusItFlashesItsHazardsUntilItsNextStart) {
  bus->transform().SetPosition({0, 0, 40});
  game::AI_Car& car = Start(0, "traffic3");
  car.myLayerMask = 0;  // blind, so that it runs into the bus
  ASSERT_TRUE(rig.RunUntil([&] { return car.avarii; }, 10));
  int litLeft = 0, litRight = 0, frames = 0;
  for (; frames < 90; ++frames) {
    rig.engine.Tick(kFrame);
    litLeft += car.blinkers_left[0]->activeSelf();
    litRight += car.blinkers_right[1]->activeSelf();
  }
  EXPECT_TRUE(car.avarii);
  EXPECT_NEAR(litLeft, frames * 0.4 / 0.75, 6);
  EXPECT_EQ(litLeft, litRight);
  car.KillMe();
  bus->transform().SetPosition({20, 0, -20});
  game::AI_Car& again = Start(0, "traffic3");
  EXPECT_EQ(&again, &car) << "the pool did not reuse the car";
  EXPECT_FALSE(again.avarii);
  EXPECT_FALSE(again.blinkers_left[0]->activeSelf());
}

// Each start recolours the body from the colour table, on the instance's own copy of its
// material, made once; and lowers the centre of mass 0.4 m below the model's, once.
TEST_F(CarTest, ARestartRecoloursItsOwnMaterialAndKeepsItsCentreOfMass) {
  game::AI_Car& car = Start(0, "traffic3");
  engine::MeshRenderer& paint = *car.car_color;
  auto model = std::make_shared<engine::Material>();
  model->color = {0.5f, 0.5f, 0.5f, 1};
  paint.SetSharedMaterial(model);  // as the model shares it with its other instances
  const float com = Body(car).centerOfMass().y;
  std::shared_ptr<engine::Material> copy;
  for (int i = 0; i < 3; ++i) {
    car.KillMe();
    ASSERT_EQ(&Start(0, "traffic3"), &car) << "the pool did not reuse the car";
    if (i == 0) copy = paint.sharedMaterial();
    EXPECT_EQ(paint.sharedMaterial(), copy) << "a new copy at start " << i;
    EXPECT_FLOAT_EQ(Body(car).centerOfMass().y, com);
  }
  EXPECT_NE(copy, model);
  EXPECT_EQ(model->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
  bool inTable = false;
  for (int i = 0; i < 200 && !inTable; ++i) inTable = game::AI_Car::GetRandomColor() == copy->color;
  EXPECT_TRUE(inTable);
  EXPECT_NEAR(com, kCarHeight / 2 + 0.05f - 0.4f, 1e-4f);
}

// A waypoint exactly where the car stands gives no direction: it counts as reached, with no
// NaN in the steering. A waypoint that is gone is passed over.
TEST_F(CarTest, AWaypointAtTheCarOrGoneIsPassedOver) {
  engine::LogCapture log;
  game::AI_Car& car = Start();
  rig.Run(0.5);
  Object& w = *spawner->waypoints[static_cast<size_t>(car.currentWaypoint)];
  Vec3 at = car.transform().position();
  w.transform().SetPosition(at);
  const int reached = car.currentWaypoint;
  Step();
  EXPECT_TRUE(std::isfinite(car.inputSteer));
  EXPECT_EQ(car.currentWaypoint, reached + 1);
  rig.engine.DestroyImmediate(*spawner->waypoints[static_cast<size_t>(reached + 2)]);
  ASSERT_TRUE(rig.RunUntil([&] { return car.currentWaypoint > reached + 3; }, 10));
  EXPECT_TRUE(car.go);
  EXPECT_FALSE(log.Contains("[error]")) << log.lines().front();
}

// A car taken off the road twice (the end of its path and its lifetime check in one frame,
// say) is counted off once.
TEST_F(CarTest, GoingBackTwiceCountsOnce) {
  const game::AI_Traffic::Totals before = game::AI_Traffic::RunTotals();
  game::AI_Car& car = Start();
  Start(10);
  EXPECT_EQ(spawner->totalCars, 2);
  car.KillMe();
  car.KillMe();
  EXPECT_EQ(spawner->totalCars, 1);
  const game::AI_Traffic::Totals after = game::AI_Traffic::RunTotals();
  EXPECT_EQ(after.spawned - before.spawned, 2);
  EXPECT_EQ(after.returned - before.returned, 1);
  EXPECT_EQ(after.on_road, 1);
}

TEST_F(CarTest, IndicatorsFollowTheTurnTriggers) {
  Zone(rig.engine, "traffic_blinkL", 20);
  Zone(rig.engine, "traffic_blinkR", 40);
  Zone(rig.engine, "traffic_blinkStop", 60);
  game::AI_Car& car = Start();
  ASSERT_TRUE(rig.RunUntil([&] { return car.blinking_left; }, 10));
  EXPECT_FALSE(car.blinking_right);
  ASSERT_TRUE(rig.RunUntil([&] { return car.blinking_right; }, 10));
  EXPECT_FALSE(car.blinking_left);
  ASSERT_TRUE(rig.RunUntil([&] { return !car.blinking_right; }, 10));
  EXPECT_FALSE(car.blinking_left);
  for (const auto& lamp : car.blinkers_right) EXPECT_FALSE(lamp->activeSelf());
}

// Headless with the null renderer, which culls as a real one does: a car in the camera's view
// is never removed for distance; one out of view beyond 120 m goes at its next lifetime check,
// 3 s after its start, unless it has come nearer the bus since the last one. A car reused
// from the pool starts that clock afresh.
class CarLifetime : public CarTest {
 protected:
  CarLifetime() : CarTest(true) {}
  void SetUp() override {
    path = &BuildContainer(rig.engine, Straight({0, 0, 200}, 60), true);
    bus = &rig.Player({0, 0, 0});
    spawner = &rig.QuietSpawner(*path, *bus);
  }
};

TEST_F(CarLifetime, ASeenCarStaysAnUnseenFarOneGoes) {
  rig.Camera({0, 5, 0}, {0, 0, 250});
  game::AI_Car& seen = Start(0, "traffic3");
  rig.Run(10);
  EXPECT_TRUE(seen.go) << "a car in view was removed";
  EXPECT_TRUE(seen.main_renderer->isVisible());
  seen.KillMe();

  // The same car again, long after its last check: it is still there after its first frames.
  rig.Run(20);
  game::AI_Car& again = Start(0, "traffic3");
  ASSERT_EQ(&again, &seen);
  rig.Run(1);
  EXPECT_TRUE(again.go) << "the reused car was removed before it was drawn";
  rig.Run(10);
  EXPECT_TRUE(again.go);
}

TEST_F(CarLifetime, AnUnseenFarCarGoesAtItsFirstCheck) {
  rig.Camera({0, 5, 0}, {0, 5, -100});  // looking away
  game::AI_Car& car = Start(0);
  rig.Run(2.9);
  EXPECT_TRUE(car.go);
  rig.Run(0.3);
  EXPECT_FALSE(car.go);
  EXPECT_EQ(spawner->totalCars, 0);
}

TEST_F(CarLifetime, AnUnseenFarCarOnItsWayToTheBusStaysUntilItHeadsAway) {
  rig.Camera({0, 5, 0}, {0, 5, -100});  // looking away
  bus->transform().SetPosition({0, 0, 500});
  game::AI_Car& car = Start(0);
  rig.Run(9.5);  // three checks, 300 m away at the first
  EXPECT_TRUE(car.go) << "removed on its way to the bus";
  bus->transform().SetPosition({0, 0, 0});  // now the car drives away from it
  rig.Run(3.2);
  EXPECT_FALSE(car.go);
  EXPECT_EQ(spawner->totalCars, 0);
}

// A car that cannot move gives its place up: when the bus holds it, after 15 s, seen or not;
// held by anything else, after 15 s out of sight or 30 s in view. A car that waits at a red
// light, or in the queue behind one that does, keeps its place however long.
enum class Ahead { Bus, BrokenDownCar, RedLight, QueueAtRed };

struct Stuck {
  const char* name;
  Ahead ahead;
  bool seen;
  double keptFor;  // seconds it must still be there
  double goneBy;   // seconds by which it must have gone (0: never)
};

class StuckCar : public CarLifetime, public ::testing::WithParamInterface<Stuck> {};

TEST_P(StuckCar, GivesUpItsPlaceOnlyWhenNothingIsToBeWaitedFor) {
  const Stuck c = GetParam();
  rig.Camera({0, 5, 0}, c.seen ? Vec3(0, 0, 250) : Vec3(0, 5, -100));
  bus->transform().SetPosition({0, 0, 150});  // within 120 m: never removed for distance
  switch (c.ahead) {
    case Ahead::Bus:
      bus->transform().SetPosition({0, 0, 250});
      break;
    case Ahead::BrokenDownCar: {
      Object& blocker = BuildCar(rig.engine, "broken down");
      blocker.transform().SetPosition({0, 0, 250});
      blocker.GetComponent<engine::RigidBody>()->SetKinematic(true);
      break;
    }
    case Ahead::RedLight:
    case Ahead::QueueAtRed:
      Zone(rig.engine, "Head", 240).AddComponent<game::SemaforPart>().SetRed();
      break;
  }
  game::AI_Car* leader = c.ahead == Ahead::QueueAtRed ? &Start(3, "traffic1") : nullptr;
  game::AI_Car& car = Start(0, "traffic2");
  const double start = rig.Now();
  rig.Run(c.keptFor);
  EXPECT_TRUE(car.go) << "gone after " << rig.Now() - start << " s";
  if (leader) {
    EXPECT_TRUE(leader->go);
    EXPECT_LT(Speed(car), 0.05f);
    EXPECT_LT(Z(car), Z(*leader) - kCarLength);
  }
  if (c.goneBy > 0) {
    ASSERT_TRUE(rig.RunUntil([&] { return !car.go; }, c.goneBy - c.keptFor));
    EXPECT_EQ(spawner->totalCars, leader ? 1 : 0);
  } else {
    rig.Run(60);
    EXPECT_TRUE(car.go);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StuckCar,
    ::testing::Values(Stuck{"behind_the_bus_in_view", Ahead::Bus, true, 15, 25},
                      Stuck{"behind_a_car_out_of_sight", Ahead::BrokenDownCar, false, 15, 25},
                      Stuck{"behind_a_car_in_view", Ahead::BrokenDownCar, true, 30, 40},
                      Stuck{"at_red_in_view", Ahead::RedLight, true, 60, 0},
                      Stuck{"at_red_out_of_sight", Ahead::RedLight, false, 60, 0},
                      Stuck{"queued_at_red_in_view", Ahead::QueueAtRed, true, 60, 0},
                      Stuck{"queued_at_red_out_of_sight", Ahead::QueueAtRed, false, 60, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace traffictest
