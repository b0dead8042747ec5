// The swinging sign (a dying swing between -A/2 and +A/2 that freezes when stopped or spent)
// and the display turntable (a steady turn about the vertical on the scaled clock).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "game/props/hanging.h"
#include "game/props/turntable.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 50.0;

// Euler angles read back in 0..360; the swing is easier to judge about 0.
float Signed(float degrees) {
  return degrees > 180 ? degrees - 360 : degrees;
}

class PropsTest : public ::testing::Test {
 protected:
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  engine::Engine engine;
};

TEST_F(PropsTest, StoppedOrSpentSignKeepsItsRotation) {
  struct Case {
    bool hang;
    float angle;
  };
  for (const Case c : {Case{false, 50}, Case{true, 0}}) {
    engine::Object& o = engine.CreateObject("Board");
    o.transform().SetLocalEulerAngles({0, 0, 7});
    auto& sign = o.AddComponent<Hanging>();
    sign.hang = c.hang;
    sign.hang_angle = c.angle;
    Tick(30);
    EXPECT_NEAR(Signed(o.transform().localEulerAngles().z), 7, 1e-3) << c.hang;
    EXPECT_FLOAT_EQ(sign.hang_angle, c.angle) << c.hang;
  }
}

TEST_F(PropsTest, SwingDiesAwayWithinHalfTheAmplitudeEitherSide) {
  engine::Object& o = engine.CreateObject("Board");
  auto& sign = o.AddComponent<Hanging>();
  sign.hang = true;
  float amplitude = 50, lowest = 0, highest = 0;
  for (int i = 0; i < 500; ++i) {  // 10 s
    Tick(1);
    amplitude *= 1 - 0.05f * static_cast<float>(kFrame);
    ASSERT_NEAR(sign.hang_angle, amplitude, 1e-3) << i;
    const engine::Vec3 e = o.transform().localEulerAngles();
    EXPECT_NEAR(Signed(e.x), 0, 1e-3);
    EXPECT_NEAR(Signed(e.y), 0, 1e-3);
    const float z = Signed(e.z);
    ASSERT_LE(std::abs(z), sign.hang_angle / 2 + 1e-3) << i;
    lowest = std::min(lowest, z);
    highest = std::max(highest, z);
  }
  EXPECT_NEAR(sign.hang_angle, 50 * std::pow(1 - 0.05 / 50, 500), 0.01);  // about 30.3
  // It swings through nearly all of its range on both sides.
  EXPECT_LT(lowest, -12);
  EXPECT_GT(highest, 12);

  // Stopped mid-swing, the board freezes where it is.
  sign.hang = false;
  const float held = o.transform().localEulerAngles().z;
  Tick(20);
  EXPECT_FLOAT_EQ(o.transform().localEulerAngles().z, held);
}

TEST_F(PropsTest, TurntableTurnsWhatStandsOnItAndStopsWithTheClock) {
  engine::Object& table = engine.CreateObject("Turntable");
  auto& turn = table.AddComponent<Turntable>();
  engine::Object& spot = engine.CreateObject("Spot", &table.transform());
  spot.transform().SetLocalPosition({0, 0.25f, 3});
  Tick(1);  // the first frame starts the component
  const float start = table.transform().eulerAngles().y;
  Tick(125);  // 2.5 s at the default 12 degrees a second
  EXPECT_NEAR(table.transform().eulerAngles().y - start, 30, 0.01);
  const float yaw = glm::radians(table.transform().eulerAngles().y);
  const engine::Vec3 p = spot.transform().position();
  EXPECT_NEAR(p.x, 3 * std::sin(yaw), 1e-4);
  EXPECT_NEAR(p.y, 0.25f, 1e-5);
  EXPECT_NEAR(p.z, 3 * std::cos(yaw), 1e-4);

  engine::Time::SetTimeScale(0);
  const float held = table.transform().eulerAngles().y;
  Tick(50);
  EXPECT_FLOAT_EQ(table.transform().eulerAngles().y, held);
  engine::Time::SetTimeScale(1);
  turn.degreesPerSecond = -20;
  Tick(50);
  EXPECT_NEAR(table.transform().eulerAngles().y, held - 20, 0.01);
}

}  // namespace
}  // namespace game
