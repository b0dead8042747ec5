// The rest of the bus body: door leaves, wipers, kneeling, collisions, traffic-light zones,
// mirrors and rain, and the per-frame effects (odometer, air-brake hiss, exhaust smoke).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bus_rig.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "game/bus/mirror_reflection.h"
#include "game/profile/level.h"

namespace bustest {
namespace {

using game::Level;

// An angle read back in 0..360 as a signed angle about 0.
float Signed(float degrees) {
  return degrees > 180 ? degrees - 360 : degrees;
}

TEST(Door, SwingsOpenAndShutAndIsNotOpenTenDegreesFromShut) {
  for (const float side : {-90.0f, 90.0f}) {
    SCOPED_TRACE(testing::Message() << "open_degrees " << side);
    engine::Engine e;
    game::Door& door = e.CreateObject("Door").AddComponent<game::Door>();
    door.open_degrees = side;
    const auto yaw = [&] { return Signed(door.transform().localEulerAngles().y); };
    const auto tick = [&] { e.Tick(kFrame); };

    door.Open();
    for (int i = 0; i < 60 * 10 && door.dir != 0; ++i) {
      tick();
      if (door.dir != 0) {
        EXPECT_FALSE(door.doors_open);
      }
    }
    ASSERT_EQ(door.dir, 0);
    EXPECT_TRUE(door.doors_open);
    EXPECT_NEAR(yaw(), side, 1e-3);

    door.Close();
    float notOpenAt = 1000;
    for (int i = 0; i < 60 * 10 && door.dir != 0; ++i) {
      tick();
      if (!door.doors_open && notOpenAt == 1000) notOpenAt = std::fabs(yaw());
    }
    ASSERT_EQ(door.dir, 0);
    EXPECT_NEAR(yaw(), 0, 1e-3);
    EXPECT_LE(notOpenAt, 10.0f);
    EXPECT_GT(notOpenAt, 1.0f) << "reported shut only on the snap";

    // Turned round half way: opening, then closing.
    door.Open();
    for (int i = 0; i < 20; ++i) tick();
    door.Close();
    for (int i = 0; i < 60 * 10 && door.dir != 0; ++i) tick();
    EXPECT_EQ(door.dir, 0);
    EXPECT_NEAR(yaw(), 0, 1e-3);
    EXPECT_FALSE(door.doors_open);
  }
}

TEST(Door, OddOpeningAngleOrStoppedClockLeavesItStill) {
  engine::Engine e;
  game::Door& odd = e.CreateObject("Odd").AddComponent<game::Door>();
  odd.open_degrees = 45;
  game::Door& paused = e.CreateObject("Paused").AddComponent<game::Door>();
  odd.Open();
  paused.Open();
  e.clock().SetTimeScale(0);
  for (int i = 0; i < 120; ++i) e.Tick(kFrame);
  EXPECT_FALSE(paused.doors_open);
  EXPECT_NEAR(Signed(paused.transform().localEulerAngles().y), 0, 1e-3);
  e.clock().SetTimeScale(1);
  for (int i = 0; i < 120; ++i) e.Tick(kFrame);
  EXPECT_EQ(odd.dir, 1);
  EXPECT_FALSE(odd.doors_open);
  EXPECT_NEAR(Signed(odd.transform().localEulerAngles().y), 0, 1e-3);
  EXPECT_LT(Signed(paused.transform().localEulerAngles().y), -45);
}

// Times of the sweep's peaks while the wipers run in the mode for that long.
std::vector<double> Peaks(BusRig& rig, double seconds) {
  std::vector<double> peaks;
  float before = 0, last = 0;
  const double from = rig.Now();
  while (rig.Now() - from < seconds) {
    rig.engine.Tick(kFrame);
    const float roll = Signed(rig.wipers->wiper_l->transform().localEulerAngles().z);
    EXPECT_NEAR(Signed(rig.wipers->wiper_r->transform().localEulerAngles().z), -roll, 1e-2);
    if (roll == last) continue;  // a frame without a physics step
    if (last > before && last > roll && last > 80) peaks.push_back(rig.Now() - kFrame);
    before = last;
    last = roll;
  }
  return peaks;
}

TEST(Wipers, SlowAndFastPeriodsAndTheyComeToRestWhenSwitchedOff) {
  BusRig rig;
  rig.Run(0.1);
  game::Vehicle& v = *rig.vehicle;
  struct Case {
    int mode;
    double period;
  };
  for (const Case c : {Case{1, 2.4}, Case{2, 1.2}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    v.WiperSwitch();
    ASSERT_EQ(rig.wipers->wipering, c.mode);
    EXPECT_FALSE(rig.wipers->returned_wipers);
    const std::vector<double> peaks = Peaks(rig, 4 * c.period);
    ASSERT_GE(peaks.size(), 3u);
    for (size_t i = 1; i < peaks.size(); ++i)
      EXPECT_NEAR(peaks[i] - peaks[i - 1], c.period, 2 * kFrame);
  }
  v.WiperSwitch();
  ASSERT_EQ(rig.wipers->wipering, 0);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.wipers->returned_wipers; }, 1.3));
  rig.Run(1);
  EXPECT_NEAR(Signed(rig.wipers->wiper_l->transform().localEulerAngles().z), 0, 1e-3);
  EXPECT_NEAR(Signed(rig.wipers->wiper_r->transform().localEulerAngles().z), 0, 1e-3);

  rig.wipers->wipering = 5;  // out of range: the switch leaves it
  v.WiperSwitch();
  EXPECT_EQ(rig.wipers->wipering, 5);
}

TEST(Kneeling, LowersEveryWheelToAThirdAndRisesBackExactly) {
  BusRig rig;
  rig.Run(0.1);
  const auto wheels = rig.axles->allWheels();
  ASSERT_EQ(wheels.size(), 4u);
  rig.vehicle->Suspensions(true);
  rig.Run(1);
  EXPECT_GT(wheels[0]->suspensionTravel, 0.15f) << "kneeling is a slow movement";
  ASSERT_TRUE(rig.RunUntil([&] { return rig.vehicle->suspensions_dir == 0; }));
  for (const engine::Wheel* w : wheels) {
    EXPECT_LE(w->suspensionTravel, kTravel * 0.35f + 0.01f);
    EXPECT_GT(w->suspensionTravel, kTravel * 0.35f);
  }
  rig.vehicle->Suspensions(false);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.vehicle->suspensions_dir == 0; }));
  for (const engine::Wheel* w : wheels) EXPECT_EQ(w->suspensionTravel, kTravel);
}

class Crashes : public ::testing::Test {
 protected:
  Crashes() {
    wall.SetLayer(1);
    scenery.SetLayer(0);
    rig.Run(1.2);
  }
  void Hit(engine::Object& what, int contacts) {
    engine::Collision c;
    c.gameObject = &what;
    for (int i = 0; i < contacts; ++i) c.contacts.push_back({{1.0f * i, 1, 6}, {0, 0, -1}, 0});
    rig.vehicle->OnCollisionEnter(c);
  }
  // Copies of the sparks alive in the scene.
  int Sparks() const {
    int n = 0;
    for (const auto* ps : rig.engine.FindObjectsOfType<engine::ParticleSystem>())
      n += ps != rig.smoke;
    return n;
  }

  BusRig rig;
  engine::Object& wall = rig.engine.CreateObject("Wall");
  engine::Object& scenery = rig.engine.CreateObject("Kerb");
};

TEST_F(Crashes, OneReportPerSecondSparksForEveryContact) {
  Hit(scenery, 2);  // layer 0 is ignored entirely
  EXPECT_EQ(Sparks(), 0);
  EXPECT_EQ(rig.orbit->shake, 0);

  Hit(wall, 2);
  EXPECT_EQ(Sparks(), 2);
  EXPECT_FLOAT_EQ(rig.orbit->shake, 0.5f);
  EXPECT_EQ(rig.main->xp_points, -50);  // one report for both contacts
  const float reported = rig.vehicle->last_update_crash;
  EXPECT_NEAR(reported, rig.Now(), 1e-3);

  rig.orbit->shake = 0;
  rig.Run(0.5);
  Hit(wall, 1);  // half a second later: sparks, no report
  EXPECT_EQ(Sparks(), 3);
  EXPECT_EQ(rig.orbit->shake, 0);
  EXPECT_EQ(rig.vehicle->last_update_crash, reported);
  EXPECT_EQ(rig.main->xp_points, -50);

  rig.Run(0.6);
  Hit(wall, 1);
  EXPECT_FLOAT_EQ(rig.orbit->shake, 0.5f);
  EXPECT_EQ(rig.main->xp_points, -100);
  EXPECT_GT(rig.vehicle->last_update_crash, reported);

  rig.Run(2.5);
  EXPECT_EQ(Sparks(), 0) << "spark copies outlive their short life";
}

TEST_F(Crashes, InteriorViewDoesNotShakeAndFreeRideReportsNothing) {
  rig.camInterior->SetEnabled(true);
  Hit(wall, 1);
  EXPECT_EQ(rig.orbit->shake, 0);
  EXPECT_NEAR(rig.vehicle->last_update_crash, rig.Now(), 1e-3);
  rig.camInterior->SetEnabled(false);

  Level::free_ride = 1;
  rig.Run(1.5);
  const float before = rig.vehicle->last_update_crash;
  Hit(wall, 1);
  EXPECT_EQ(Sparks(), 2);
  EXPECT_EQ(rig.orbit->shake, 0);
  EXPECT_EQ(rig.vehicle->last_update_crash, before);
  EXPECT_EQ(rig.main->xp_points, -50);  // only the crash before the free ride
}

TEST_F(Crashes, DrivingIntoAWallThroughThePhysicsWorld) {
  wall.transform().SetPosition({0, 2, 20});
  wall.AddComponent<engine::BoxCollider>().SetSize({10, 4, 1});
  ASSERT_TRUE(rig.RunUntil(
      [&] {
        rig.body->SetVelocity({0, 0, 8});
        return Sparks() > 0;
      },
      5));
  EXPECT_FLOAT_EQ(rig.orbit->shake, 0.5f);
}

TEST(TrafficLightZones, RedAndGreenShareOneThreeSecondTimer) {
  BusRig rig;
  rig.Run(3.5);
  engine::Object& red = rig.engine.CreateObject("Red");
  red.SetTag("semaforOff");
  auto& redZone = red.AddComponent<engine::BoxCollider>();
  engine::Object& green = rig.engine.CreateObject("Green");
  green.SetTag("semaforOn");
  auto& greenZone = green.AddComponent<engine::BoxCollider>();

  rig.vehicle->OnTriggerExit(redZone);
  EXPECT_EQ(rig.main->xp_points, -50);
  rig.Run(2);
  rig.vehicle->OnTriggerExit(greenZone);  // within 3 s of the red: not scored
  EXPECT_EQ(rig.main->xp_points, -50);
  rig.Run(1.2);
  rig.vehicle->OnTriggerExit(greenZone);
  EXPECT_EQ(rig.main->xp_points, 0);

  Level::free_ride = 1;
  rig.Run(3.5);
  rig.vehicle->OnTriggerExit(redZone);
  EXPECT_EQ(rig.main->xp_points, 0);
}

TEST(Views, MirrorsShowTheRearCameraAndRainFollowsTheView) {
  BusRig rig;
  const auto texture = [] {
    return std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4));
  };
  const auto mirror = [&](const char* name) -> game::Mirror& {
    engine::Object& o = rig.engine.CreateObject(name, &rig.bus->transform());
    o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>());
    auto& m = o.AddComponent<game::Mirror>();
    m.exterior.asset = texture();
    return m;
  };
  game::Mirror& live = mirror("MirrorL");
  game::Mirror& fixed = mirror("MirrorR");
  fixed.interior.asset = texture();
  rig.vehicle->mirrors = {&live, &fixed};
  const auto shown = [](game::Mirror& m) {
    return m.object().GetComponent<engine::MeshRenderer>()->material()->mainTexture;
  };
  rig.Run(0.1);

  rig.vehicle->SwitchMirrors(true);
  EXPECT_TRUE(rig.rearCam->enabled());
  ASSERT_NE(rig.rearCam->targetTexture, nullptr);
  EXPECT_EQ(rig.rearCam->targetTexture->width(), 256);
  EXPECT_EQ(rig.rearCam->targetTexture->height(), 128);
  EXPECT_EQ(shown(live), rig.rearCam->targetTexture);
  EXPECT_EQ(shown(fixed), fixed.interior.asset);
  rig.vehicle->SwitchMirrors(false);
  EXPECT_FALSE(rig.rearCam->enabled());
  EXPECT_EQ(shown(live), live.exterior.asset);
  EXPECT_EQ(shown(fixed), fixed.exterior.asset);

  engine::Object& rain = rig.engine.CreateObject("RainInterior");
  rig.main->rainInt = &rain;
  rig.vehicle->SwitchRain(false);  // no weather effect: nothing to switch
  EXPECT_TRUE(rain.activeSelf());
  rig.main->fx_weather = &rig.engine.CreateObject("Rain");
  rig.vehicle->SwitchRain(false);
  EXPECT_FALSE(rain.activeSelf());
  rig.vehicle->SwitchRain(true);
  EXPECT_TRUE(rain.activeSelf());
}

// From the driver's seat a mirror with a planar reflection shows it through a material of
// its own and the rear camera rests; further back it shows the rear camera's image.
TEST(Views, MirrorsWithAReflectionShowItFromTheDriversSeatOnly) {
  BusRig rig;
  engine::Object& o = rig.engine.CreateObject("MirrorL", &rig.bus->transform());
  auto& renderer = o.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(std::make_shared<engine::Material>());
  auto& reflection = o.AddComponent<game::MirrorReflection>();
  reflection.SetEnabled(false);
  auto& m = o.AddComponent<game::Mirror>();
  m.exterior.asset = std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4));
  m.reflection = &reflection;
  m.reflectionMaterial.asset = std::make_shared<engine::Material>();
  m.reflectionMaterial.asset->shader = "mirror";
  rig.vehicle->mirrors = {&m};
  rig.Run(0.1);

  rig.vehicle->SwitchMirrors(true, true);
  EXPECT_TRUE(reflection.enabled());
  EXPECT_FALSE(rig.rearCam->enabled()) << "no mirror needs it";
  ASSERT_TRUE(renderer.sharedMaterial());
  EXPECT_EQ(renderer.sharedMaterial()->shader, "mirror");
  EXPECT_NE(renderer.sharedMaterial(), m.reflectionMaterial.asset) << "a copy of its own";

  rig.vehicle->SwitchMirrors(true, false);
  EXPECT_FALSE(reflection.enabled());
  EXPECT_TRUE(rig.rearCam->enabled());
  EXPECT_EQ(renderer.sharedMaterial()->mainTexture, rig.rearCam->targetTexture);

  rig.vehicle->SwitchMirrors(false);
  EXPECT_FALSE(reflection.enabled());
  EXPECT_FALSE(rig.rearCam->enabled());
  EXPECT_EQ(renderer.sharedMaterial()->mainTexture, m.exterior.asset);
}

TEST(BodyEffects, OdometerOneHissPerStopAndSmokeWhilePullingAway) {
  BusRig rig;
  rig.Run(0.1);
  rig.MoveTo(3);
  rig.MoveTo(7);
  EXPECT_NEAR(rig.vehicle->distance, 7, 1e-3);

  const auto at = [&](float kmh) {
    rig.controller->vehicleSpeed = kmh;
    rig.engine.Tick(kFrame);
  };
  at(0.5);
  EXPECT_FALSE(rig.airSound->isPlaying()) << "no hiss without speed first";
  at(20);
  EXPECT_FALSE(rig.smoke->isPlaying());
  at(0.5);
  EXPECT_TRUE(rig.airSound->isPlaying());
  rig.airSound->Stop();
  at(0.5);
  EXPECT_FALSE(rig.airSound->isPlaying()) << "one hiss per stop";

  at(10);
  EXPECT_TRUE(rig.smoke->isPlaying());
  at(15);
  EXPECT_FALSE(rig.smoke->isPlaying());
  at(9);
  EXPECT_TRUE(rig.smoke->isPlaying());
  at(8);
  EXPECT_FALSE(rig.smoke->isPlaying());
}

}  // namespace
}  // namespace bustest
