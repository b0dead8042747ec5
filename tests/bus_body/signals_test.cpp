// The bus's lamps and signals: the start of the drive, headlight phases with the road
// projector, indicators against hazard lights, the one-second blink, brake and reversing.
#include <gtest/gtest.h>

#include <vector>

#include "bus_rig.h"
#include "engine/render/projector.h"

namespace bustest {
namespace {

TEST(StartOfDrive, LampsDarkRearCameraOffSeatsHiddenTravelRecorded) {
  BusRig rig;
  rig.vehicle->SeatGroup(4)[1]->SetActive(true);
  rig.smoke->Play();
  rig.Run(0.1);
  for (const game::VehicleLight* lamp :
       {rig.low, rig.high, rig.left, rig.right, rig.brake, rig.reverse})
    EXPECT_FALSE(BusRig::Lit(*lamp)) << lamp->name();
  EXPECT_FALSE(rig.projection->activeSelf());
  EXPECT_FALSE(rig.rearCam->enabled());
  EXPECT_FALSE(rig.smoke->isPlaying());
  EXPECT_FALSE(rig.vehicle->SeatGroup(4)[1]->activeSelf());
  EXPECT_FLOAT_EQ(rig.vehicle->init_suspensionTravel, kTravel);
  EXPECT_TRUE(rig.Shown(rig.blinkLeftOff) && !rig.Shown(rig.blinkLeftOn));
  EXPECT_TRUE(rig.Shown(rig.blinkRightOff) && !rig.Shown(rig.blinkRightOn));
}

TEST(Headlights, ButtonCyclesLowHighOffAndAimsThePool) {
  BusRig rig;
  rig.Run(0.1);
  auto& projector = *rig.projection->GetComponent<engine::Projector>();
  const auto pitch = [&] { return rig.projection->transform().localEulerAngles().x; };

  EXPECT_EQ(rig.vehicle->HeadlightSwitch(), 1);
  EXPECT_TRUE(BusRig::Lit(*rig.low));
  EXPECT_FALSE(BusRig::Lit(*rig.high));
  EXPECT_TRUE(rig.projection->activeSelf());
  EXPECT_NEAR(pitch(), 10, 1e-3);
  EXPECT_FLOAT_EQ(projector.farClipPlane, 15);

  EXPECT_EQ(rig.vehicle->HeadlightSwitch(), 2);
  EXPECT_TRUE(BusRig::Lit(*rig.high));
  EXPECT_TRUE(BusRig::Lit(*rig.low));  // the low beams stay on under the high beams
  EXPECT_NEAR(pitch(), 5, 1e-3);
  EXPECT_FLOAT_EQ(projector.farClipPlane, 50);

  EXPECT_EQ(rig.vehicle->HeadlightSwitch(), 0);
  EXPECT_FALSE(BusRig::Lit(*rig.low) || BusRig::Lit(*rig.high));
  EXPECT_FALSE(rig.projection->activeSelf());

  rig.vehicle->headlight_phase = 4;  // out of range: left as it is
  EXPECT_EQ(rig.vehicle->HeadlightSwitch(), 4);
  EXPECT_FALSE(BusRig::Lit(*rig.low));
}

TEST(Signals, HazardsAndIndicatorsExcludeEachOther) {
  BusRig rig;
  rig.Run(0.1);
  game::Vehicle& v = *rig.vehicle;

  v.Hazards();
  EXPECT_TRUE(v.hazards);
  EXPECT_TRUE(rig.blinkSound->isPlaying());
  v.TurnSignals(-1);  // the hazards go off, the left indicator starts
  EXPECT_FALSE(v.hazards);
  EXPECT_TRUE(v.leftBlinkers);
  EXPECT_FALSE(v.rightBlinkers);
  EXPECT_TRUE(rig.Shown(rig.hazardsOff) && !rig.Shown(rig.hazardsOn));
  EXPECT_TRUE(rig.blinkSound->isPlaying());

  v.TurnSignals(1);
  EXPECT_FALSE(v.leftBlinkers);
  EXPECT_TRUE(v.rightBlinkers);
  EXPECT_FALSE(BusRig::Lit(*rig.left));

  v.Hazards();  // the indicator goes off, the hazards start
  EXPECT_TRUE(v.hazards);
  EXPECT_FALSE(v.leftBlinkers || v.rightBlinkers);
  EXPECT_TRUE(rig.blinkSound->isPlaying());

  v.Hazards();
  EXPECT_FALSE(v.hazards);
  EXPECT_FALSE(rig.blinkSound->isPlaying());
  v.TurnSignals(-1);
  v.TurnSignals(0);
  EXPECT_FALSE(v.leftBlinkers || v.rightBlinkers);
  EXPECT_FALSE(rig.blinkSound->isPlaying());
}

// Times (since the indicator came on) at which a lamp changed, over a few seconds.
std::vector<double> Changes(BusRig& rig, const game::VehicleLight& lamp, double seconds) {
  std::vector<double> out;
  bool was = BusRig::Lit(lamp);
  const double from = rig.Now();
  while (rig.Now() - from < seconds) {
    rig.engine.Tick(kFrame);
    if (BusRig::Lit(lamp) != was) {
      was = !was;
      out.push_back(rig.Now());
    }
  }
  return out;
}

TEST(Signals, BlinkIsDarkForTheFirstSixtyFiveHundredthsOfEachSecond) {
  struct Case {
    const char* what;
    int signal;  // -1 left, 1 right, 0 hazards
  };
  for (const Case c : {Case{"left", -1}, Case{"right", 1}, Case{"hazards", 0}}) {
    SCOPED_TRACE(c.what);
    BusRig rig;
    rig.Run(0.1);
    if (c.signal == 0)
      rig.vehicle->Hazards();
    else
      rig.vehicle->TurnSignals(c.signal);
    const game::VehicleLight& lamp = c.signal == 1 ? *rig.right : *rig.left;
    const game::VehicleLight& other = c.signal == 1 ? *rig.left : *rig.right;
    const std::vector<double> t = Changes(rig, lamp, 4.2);
    ASSERT_GE(t.size(), 6u);
    // On, off, on, off ...: lit 0.35 s, dark 0.65 s, one frame's slack either way.
    ASSERT_TRUE(BusRig::Lit(lamp) == (t.size() % 2 == 1));
    for (size_t i = 1; i < t.size(); ++i) {
      const double expected = i % 2 == 1 ? 0.35 : 0.65;
      EXPECT_NEAR(t[i] - t[i - 1], expected, 1.5 * kFrame) << "change " << i;
    }
    // The other side blinks with it for the hazards and stays dark otherwise; the HUD
    // follows the lamp.
    if (c.signal == 0) {
      EXPECT_EQ(BusRig::Lit(other), BusRig::Lit(lamp));
      EXPECT_EQ(rig.Shown(rig.hazardsOn), BusRig::Lit(lamp));
    } else {
      EXPECT_FALSE(BusRig::Lit(other));
      EXPECT_EQ(rig.Shown(c.signal == -1 ? rig.blinkLeftOn : rig.blinkRightOn), BusRig::Lit(lamp));
    }
  }
}

TEST(Lamps, BrakeAndReversingLampsWithTheBeeper) {
  BusRig rig;
  rig.Run(0.1);
  rig.vehicle->StopLights(true);
  EXPECT_TRUE(BusRig::Lit(*rig.brake));
  rig.vehicle->RearLights(true);
  EXPECT_TRUE(BusRig::Lit(*rig.reverse));
  EXPECT_TRUE(rig.vehicle->sound_reverse->isPlaying());
  rig.vehicle->StopLights(false);
  rig.vehicle->RearLights(false);
  EXPECT_FALSE(BusRig::Lit(*rig.brake) || BusRig::Lit(*rig.reverse));
  EXPECT_FALSE(rig.vehicle->sound_reverse->isPlaying());
}

}  // namespace
}  // namespace bustest
