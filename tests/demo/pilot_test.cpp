// The demo driver's pilot on a real bus and a flat road: it keeps to the lane through bends
// of either hand and comes to rest where it is told, without braking hard on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "demo_fixture.h"
#include "engine/assets/reflection.h"
#include "engine/physics/physics.h"
#include "engine/vehicle/car_controller.h"
#include "game/demo/bus_view.h"
#include "game/demo/demo_pilot.h"

namespace kbtest {

// A controller that passes the pilot's pedals and steering to the vehicle as a player's
// buttons and tilt would: pedals fully down or up, first gear asked for once.
class PilotCar : public engine::CarController {
 public:
  game::PilotCommand command;

 protected:
  void GetInput(engine::CarInput& in) override {
    in.throttle = command.gas ? 1.0f : 0.0f;
    in.brake = command.brake ? 1.0f : 0.0f;
    in.steer = command.steer;
    if (!started_) in.targetGear = 2;
    started_ = true;
  }

 private:
  bool started_ = false;
};
KB_COMPONENT(PilotCar)

namespace {

constexpr float kHalfLane = 1.75f;
constexpr float kPavementProps = 2.0f;

class PilotTest : public DemoFixture {
 protected:
  // Drives the path with the pilot until the bus rests or time runs out; records the worst
  // offset from the path once the bus is under way, and the HUD's brake meter by its law.
  void Drive(const game::RoutePath& path, float restAt, double seconds) {
    Ground();
    engine::Object& bus = SpawnBus("PilotCar", path.points.front() + engine::Vec3(0, 0.3f, 0));
    auto& car = *bus.GetComponent<PilotCar>();
    const auto& body = *bus.GetComponent<engine::BoxCollider>();
    game::DemoPilot pilot(path);
    // One follower per corner of the body, for how far right of the lane centre it reaches.
    std::vector<game::PathFollower> corners(4, game::PathFollower(path));
    Run(seconds, [&] {
      const game::PilotView view = game::ViewOfBus(car, 1.0f / 60);
      car.command = pilot.Drive(view, restAt);
      for (int i = 0; i < 4; ++i) {
        const engine::Vec3 local =
            body.center() +
            body.size() * engine::Vec3(i % 2 ? 0.5f : -0.5f, 0, i / 2 ? 0.5f : -0.5f);
        corners[i].Track(bus.transform().TransformPoint(local));
        if (pilot.follower().s() > 5) worstRight = std::max(worstRight, corners[i].lateral());
      }
      if (pilot.follower().s() > 5) worstLeft = std::max(worstLeft, -pilot.follower().lateral());
      const float meterStep = car.command.brake && std::fabs(view.speed) * 3.6f > 1
                                  ? (1 - meter) * 0.75f / 60
                                  : -meter * 2.5f / 60;
      meter += meterStep;
      worstMeter = std::max(worstMeter, meter);
      topSpeed = std::max(topSpeed, view.speed);
      speed = view.speed;
      s = pilot.follower().s();
      return false;
    });
  }

  float worstLeft = 0, worstRight = 0, meter = 0, worstMeter = 0, topSpeed = 0, speed = 0, s = 0;
};

struct Bend {
  const char* name;
  float radius, degrees;
};

class PilotBendTest : public PilotTest, public ::testing::WithParamInterface<Bend> {};

TEST_P(PilotBendTest, KeepsToTheLaneThroughTheBendAndRestsAtTheEnd) {
  const Bend b = GetParam();
  const game::RoutePath path = BendPath({0, 0, -150}, 70, b.radius, b.degrees, 70);
  const float end = path.length() - 10;
  Drive(path, end, 80);
  // The middle of the bus may cut into the neighbouring lane on the inside of a left turn
  // (the open junction), but no further.
  EXPECT_LT(worstLeft, 2 * kHalfLane) << b.name;
  // Lamp posts and signs stand on the pavement 2 m right of the kerb lane's centre; the
  // corners of the body (the front one swinging out of a left turn, the rear one cutting a
  // right turn) must stay clear of them.
  EXPECT_LT(worstRight, kPavementProps) << b.name;
  EXPECT_GT(topSpeed, 8.0f) << b.name << ": the straights are driven at town speed";
  EXPECT_NEAR(s, end, 1.5f) << b.name;
  EXPECT_LT(std::fabs(speed), 0.2f) << b.name;
  EXPECT_LT(worstMeter, 0.75f) << b.name << ": a hard brake would cost XP with passengers";
}

INSTANTIATE_TEST_SUITE_P(Bends, PilotBendTest,
                         ::testing::Values(Bend{"right_r12_90", 12, 90},
                                           Bend{"left_r20_90", 20, -90},
                                           Bend{"left_r12_90", 12, -90},
                                           Bend{"right_r40_45", 40, 45},
                                           Bend{"hairpin_left_r14_180", 14, -180}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PilotTest, RestsAtAPointMidStraightAndStaysThere) {
  const game::RoutePath path = BendPath({0, 0, -150}, 250, 10, 0, 0);
  Drive(path, 120, 60);
  EXPECT_NEAR(s, 120, 1.0f);
  EXPECT_LT(std::fabs(speed), 0.2f);
  EXPECT_LT(worstMeter, 0.75f);
}

}  // namespace
}  // namespace kbtest
