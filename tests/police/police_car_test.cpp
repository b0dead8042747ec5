// The police and escort cars' rules on a flat road with a stand-in bus: pacing a bus that
// passes fast, drawing in and busting a bus that crawls past (and not one that does not,
// whatever unit its speedometer shows), the curve caps, brake lights that stay dark on a
// car at rest, `coll` near the bus, the halt at the end of the drive and the sirens' cycle.
#include <cmath>

#include "engine/vehicle/vehicle.h"
#include "game/names/layers.h"
#include "game/traffic/police_car.h"
#include "police_rig.h"

namespace policetest {
namespace {

constexpr const char* kPolice = "Police/police_car";
constexpr const char* kEscort = "Police/escort_car";

// Counts the collisions the bus has with traffic-layer bodies (the police car).
class ContactProbe : public engine::Component {
 public:
  int hits = 0;
  void OnCollisionEnter(const engine::Collision& c) override {
    if (const Object* o = c.gameObject.get(); o && o->layer() == game::layers::kTraffic) ++hits;
  }
};

bool Lit(const engine::Ref<Object>& lamp) {
  return lamp.get() && lamp->activeSelf();
}

TEST_F(PoliceRig, ABusPassingFastWithinFifteenMetresPacesTheCar) {
  auto& police = Start(kPolice, Line(0, 0, 600));
  PlaceBus({3.5f, 0, 300}, {0, 0, 0}, 0);
  Run(3);  // up to speed, the bus far ahead
  EXPECT_FLOAT_EQ(police.maxSpeed, game::SpecialCar::kOpenRoadSpeed);
  EXPECT_FALSE(police.coll->activeSelf()) << "the detail is off with the bus 250 m away";
  EXPECT_GT(police.Speed(), 11.0f);

  // The bus overtakes in the next lane at 8 m/s, showing 28.8 km/h.
  const float z = police.transform().position().z;
  PlaceBus({3.5f, 0, z + 5}, {0, 0, 8}, 28.8f);
  Run(0.5);
  ASSERT_LT(Distance(), game::SpecialCar::kNearDistance);
  EXPECT_NEAR(police.maxSpeed, 8.0f, 0.05f) << "the straight-line cap is the bus body's speed";
  EXPECT_NEAR(police.Speed(), 8.0f, 0.3f);
  EXPECT_TRUE(police.coll->activeSelf());
  EXPECT_FALSE(dynamic_cast<game::PoliceCar&>(police).near_player);

  // Once the bus has gone, the open road again.
  PlaceBus({3.5f, 0, z + 200}, {0, 0, 0}, 0);
  Run(0.2);
  EXPECT_FLOAT_EQ(police.maxSpeed, game::SpecialCar::kOpenRoadSpeed);
  EXPECT_TRUE(drive->endings.empty());
}

TEST_F(PoliceRig, ABusCrawlingPastDrawsThePoliceInAndTouchingItBusts) {
  auto& police = dynamic_cast<game::PoliceCar&>(Start(kPolice, Line(0, 0, 600)));
  PlaceBus({3.8f, 0, 60}, {0, 0, 0}, 0);  // standing in the next lane ahead
  ASSERT_TRUE(RunUntil([&] { return police.near_player; }, 10));
  EXPECT_LT(Distance(), game::SpecialCar::kNearDistance);
  EXPECT_GT(police.carController->steerVal, 0) << "it turns towards the bus, on its right";
  ASSERT_TRUE(RunUntil([&] { return !drive->endings.empty(); }, 5));
  EXPECT_EQ(drive->endings, std::vector<std::string>{"BUSTED!"});
}

TEST_F(PoliceRig, AtTwentyFiveOrMoreTheSameContactDoesNothing) {
  auto& probe = busObject->AddComponent<ContactProbe>();
  auto& police = dynamic_cast<game::PoliceCar&>(Start(kPolice, Line(0, 0, 600)));
  // Oncoming in the police car's own lane at 8 m/s, showing 28.8 km/h.
  PlaceBus({0, 0, 80}, {0, 0, -8}, 28.8f);
  ASSERT_TRUE(RunUntil([&] { return probe.hits > 0; }, 10)) << "the two meet";
  EXPECT_FALSE(police.near_player);
  Run(1);
  EXPECT_TRUE(drive->endings.empty());
}

// The police's speed thresholds are kilometres per hour whatever the speedometer shows.
TEST_F(PoliceRig, TheThresholdsAreKilometresPerHourInEitherUnit) {
  struct Case {
    float shown;
    bool mph;
    bool crawling;
  } const cases[] = {
      {20, false, true},   // 20 km/h
      {20, true, false},   // 20 mph is 32 km/h: passing, not crawling
      {14, true, true},    // 14 mph is 22.6 km/h
      {16, true, false},   // 16 mph is 25.8 km/h
      {26, false, false},  // 26 km/h
  };
  auto& police = dynamic_cast<game::PoliceCar&>(Start(kPolice, Line(0, 0, 600)));
  for (const Case& c : cases) {
    const float z = police.transform().position().z;
    // Alongside in the next lane at the speed its speedometer shows.
    const float ms = (c.mph ? c.shown / 0.62f : c.shown) / 3.6f;
    PlaceBus({3.8f, 0, z + 4}, {0, 0, ms}, c.shown, c.mph);
    Run(2.0 / 60);
    EXPECT_EQ(police.near_player, c.crawling) << c.shown << (c.mph ? " mph" : " km/h");
    if (!c.crawling) {
      EXPECT_NEAR(police.maxSpeed, ms, 0.05f) << c.shown;
    }
    PlaceBus({3.8f, 0, z + 300}, {0, 0, 0}, 0);
    Run(0.5);
  }
}

TEST_F(PoliceRig, ASharpCurveSetsAFastCarBackToTenMetresPerSecond) {
  for (const char* path : {kPolice, kEscort}) {
    auto& car = Start(path, Line(0, 0, 600));
    Run(4);
    ASSERT_GT(car.Speed(), 15.0f) << path;
    // The next waypoint far off to the right: full lock.
    const Vec3 at = car.transform().position();
    car.waypoints[car.currentWaypoint]->transform().SetPosition(at + Vec3{30, 0, 2});
    car.FixedUpdate();
    EXPECT_NEAR(car.Speed(), 10.0f, 1e-3f) << path;
    EXPECT_GE(std::fabs(car.carController->steerVal), 0.4f);
    EXPECT_FLOAT_EQ(car.carController->gas, 0.3f);
    EXPECT_FLOAT_EQ(car.carController->brakeVal, path == kPolice ? 0.8f : 0.5f);
    // And on every step after, however it rolls.
    float fastest = 0;
    for (int i = 0; i < 60; ++i) {
      engine.Tick(kFrame);
      if (std::fabs(car.carController->steerVal) >= 0.4f) fastest = std::max(fastest, car.Speed());
    }
    EXPECT_LT(fastest, 10.5f) << path;
    engine.DestroyImmediate(car.object());
  }
}

TEST_F(PoliceRig, BrakeLightsShowWhatIsAheadOnlyWhileTheCarMoves) {
  auto& police = Start(kPolice, Line(0, 0, 600));
  // A parked car ahead in the lane.
  Object& parked = engine.CreateObject("Parked");
  parked.SetLayer(game::layers::kTraffic);
  parked.transform().SetPosition({0, 0, 60});
  parked.AddComponent<engine::BoxCollider>().SetSize({1.8f, 1.5f, 4.5f});
  EXPECT_FALSE(Lit(police.stop0));
  ASSERT_TRUE(RunUntil([&] { return Lit(police.stop0); }, 10)) << "lit as it closes in";
  EXPECT_TRUE(Lit(police.stop1));
  EXPECT_TRUE(police.obstacle_Front);
  EXPECT_LT(police.transform().position().z, 60 - 2.25f - 2.42f) << "before it gets there";

  // The drive ends: the car comes to rest at once and stays there, dark, right by the car.
  drive->ended = true;
  Run(1);
  const Vec3 rest = police.transform().position();
  Run(2);
  EXPECT_LT(police.Speed(), game::SpecialCar::kStandingSpeed);
  EXPECT_LT(glm::distance(police.transform().position(), rest), 0.02f) << "no creeping on";
  parked.transform().SetPosition(rest + Vec3{0, 0, 2.42f + 2.25f + 1.0f});
  Run(0.5);
  EXPECT_FALSE(police.obstacle_Front);
  EXPECT_FALSE(Lit(police.stop0));
  EXPECT_FALSE(Lit(police.stop1));
}

TEST_F(PoliceRig, TheSirensAlternateInPairsOnAThreeQuarterSecondCycle) {
  auto& police = dynamic_cast<game::PoliceCar&>(Start(kPolice, {}));
  // When each pair lights, frame by frame over four seconds.
  std::vector<double> first_on, second_on;
  int lit = 0;
  for (int i = 0; i < 240; ++i) {
    engine.Tick(kFrame);
    const bool first = Lit(police.siren0) && Lit(police.siren2);
    const bool second = Lit(police.siren1) && Lit(police.siren3);
    ASSERT_NE(first, second) << "one pair at a time";
    const int now = first ? 1 : 2;
    if (now != lit) (now == 1 ? first_on : second_on).push_back(engine.clock().time());
    lit = now;
  }
  ASSERT_GE(first_on.size(), 4u);
  ASSERT_GE(second_on.size(), 4u);
  for (size_t i = 1; i < first_on.size(); ++i)
    EXPECT_NEAR(first_on[i] - first_on[i - 1], 0.75, 2.5 * kFrame) << "one cycle";
  // The second pair opens each cycle for 0.35 s, then the first pair has the rest.
  for (size_t i = 1; i < second_on.size() && i < first_on.size(); ++i)
    EXPECT_NEAR(first_on[i] - second_on[i], 0.35, 2.5 * kFrame);
}

}  // namespace
}  // namespace policetest
