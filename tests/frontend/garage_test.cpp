// The garage: the unlock table and its label, stepping through the fleet, the buttons a bus
// shows, and unlocking by adverts and by the share.
#include <gtest/gtest.h>

#include "game/ads/ads_manager.h"
#include "game/frontend/bus_unlock.h"
#include "game/frontend/main_menu_buttons.h"
#include "game/frontend/vehicle_chooser.h"
#include "game/profile/level.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using game::Level;
using kbtest::MenuFixture;

TEST(BusUnlockTest, TableAndThousands) {
  const struct {
    int bus, xp, ads;
  } rows[] = {{0, 0, 0},        {1, 5000, 5},     {4, 30000, 5},
              {5, 40000, 10},   {12, 110000, 15}, {13, 120000, 20},
              {19, 225000, 20}, {20, 150000, 20}, {-3, 150000, 20}};
  for (const auto& r : rows) {
    EXPECT_EQ(game::BaseXpToUnlock(r.bus), r.xp) << r.bus;
    EXPECT_EQ(game::BaseAdsToUnlock(r.bus), r.ads) << r.bus;
  }
  EXPECT_EQ(game::GroupThousands(150000), "150,000");
  EXPECT_EQ(game::GroupThousands(5000), "5,000");
  EXPECT_EQ(game::GroupThousands(999), "999");
  EXPECT_EQ(game::GroupThousands(1234567), "1,234,567");
}

class GarageTest : public MenuFixture {
 protected:
  game::VehicleChooser& Garage(const std::function<void()>& before = {}) {
    Open(before);
    Press("Canvas/Panel_Main/btn_career");
    return *engine.FindObjectOfType<game::VehicleChooser>();
  }
  bool Shown(const std::string& path) { return At(path).activeSelf(); }
  std::string Price() { return Text(kInfo + "vehicle_price"); }
  const std::string kBar = "Canvas/Panel_ChooseBus/bar/";
  const std::string kInfo = "Canvas/Panel_ChooseBus/Panel_BusInfo/";
};

TEST_F(GarageTest, StepsWrapAroundAndShowEachBusWithItsFigures) {
  game::VehicleChooser& g = Garage();
  EXPECT_EQ(g.currVehicle, 0);
  EXPECT_EQ(Price(), "UNLOCKED");
  Press(kBar + "btn_prev");
  EXPECT_EQ(g.currVehicle, 19);
  EXPECT_EQ(Price(), "UNLOCK AT\n225,000 XP");
  EXPECT_EQ(At(kInfo + "vehicle_price").GetComponent<engine::UiLabel>()->color,
            (engine::Color{1, 0, 0, 1}));
  EXPECT_FALSE(Shown(kBar + "btn_select"));
  EXPECT_TRUE(Shown(kBar + "btn_purchase"));
  EXPECT_EQ(Text(kInfo + "txt_UnlockAds_row/txt_UnlockAds"), "0/20");
  EXPECT_NE(Text(kInfo + "val_horsepower_row/val_horsepower").find(" HP"), std::string::npos);
  EXPECT_FALSE(Text(kInfo + "val_model").empty());
  Press(kBar + "btn_next");
  EXPECT_EQ(g.currVehicle, 0);
  // Exactly one display bus stands on the turntable.
  Tick(2);
  EXPECT_EQ(engine.FindObjectsOfType<game::ShowroomVehicle>().size(), 1u);
  // Stepping changes nothing in the profile until the bus is chosen.
  Press(kBar + "btn_next");
  EXPECT_EQ(Level::GetVehicle(), 0);
}

TEST_F(GarageTest, FirstScreenFollowsTheLockRuleAndAdvertsAreNotSpentOnAUsableBus) {
  // Bus 3 was reached by XP; the scene's own first screen would offer the unlock button.
  game::VehicleChooser& g = Garage([] {
    Level::SetVehicle(3);
    Level::SetTotalXP(25000);
    game::AdsManager::SetAdsCar(7);
  });
  EXPECT_EQ(g.currVehicle, 3);
  EXPECT_TRUE(Shown(kBar + "btn_select"));
  EXPECT_FALSE(Shown(kBar + "btn_purchase"));
  engine::Object& o = engine.CreateObject("stray unlock");
  auto& b = o.AddComponent<game::MainMenu_Buttons>();
  b.mainMenu = engine.FindObjectOfType<game::MainMenu>();
  b.purchase_bus = true;
  b.OnClick();
  EXPECT_EQ(game::AdsManager::AdsCar(), 7);
  EXPECT_EQ(Level::GetPurchasedVehicle(3), 0);
}

TEST_F(GarageTest, AdvertsUnlockOnThePressAfterTheLastOne) {
  ads->SetDefaultOutcome(engine::AdFormat::Rewarded, engine::ScriptedAdNetwork::Fill());
  game::VehicleChooser& g = Garage([] { game::AdsManager::SetAdsCar(3); });
  Press(kBar + "btn_next");  // bus 1 needs 5
  ASSERT_EQ(g.currVehicle, 1);
  EXPECT_EQ(Text(kInfo + "txt_UnlockAds_row/txt_UnlockAds"), "3/5");
  for (int i = 0; i < 2; ++i) {
    Press(kBar + "btn_purchase");
    ads->CloseFullscreen(true);  // watched to its end
    Seconds(1);
  }
  EXPECT_EQ(game::AdsManager::AdsCar(), 5);
  EXPECT_EQ(Text(kInfo + "txt_UnlockAds_row/txt_UnlockAds"), "5/5");
  EXPECT_EQ(Level::GetPurchasedVehicle(1), 0);
  Press(kBar + "btn_purchase");  // watched equals need: unlocked without an advert
  EXPECT_EQ(game::AdsManager::AdsCar(), 0);
  EXPECT_EQ(Level::GetPurchasedVehicle(1), 1);
  EXPECT_EQ(Price(), "UNLOCKED");
  EXPECT_TRUE(Shown(kBar + "btn_select"));
  // Kept on every later visit.
  Garage();
  Press(kBar + "btn_next");
  EXPECT_EQ(Price(), "UNLOCKED");
}

TEST_F(GarageTest, TheShareUnlocksBusOneForGood) {
  // The share is offered only on bus 1 below its XP, and once hidden it stays hidden for the
  // visit: a garage that opens on bus 0 hides it for good.
  Garage();
  EXPECT_FALSE(Shown("Canvas/Panel_ChooseBus/btn_share_unlock"));
  Press(kBar + "btn_next");
  EXPECT_FALSE(Shown("Canvas/Panel_ChooseBus/btn_share_unlock"));
  game::VehicleChooser& g = Garage([] { Level::SetVehicle(1); });
  ASSERT_EQ(g.currVehicle, 1);
  EXPECT_TRUE(Shown("Canvas/Panel_ChooseBus/btn_share_unlock"));
  Press("Canvas/Panel_ChooseBus/btn_share_unlock");
  EXPECT_EQ(Price(), "UNLOCKED");
  EXPECT_TRUE(Shown(kBar + "btn_select"));
  EXPECT_FALSE(Shown("Canvas/Panel_ChooseBus/btn_share_unlock"));
  EXPECT_EQ(Level::GetFbShareUnlockVehicle(), 1);
  Press(kBar + "btn_select");
  EXPECT_EQ(Level::GetVehicle(), 1);
}

TEST_F(GarageTest, ABusLockedAgainByLostXpStaysChosenAndShowsItsThreshold) {
  Garage([] {
    Level::SetVehicle(2);
    Level::SetTotalXP(9000);
  });
  EXPECT_EQ(Price(), "UNLOCK AT\n10,000 XP");
  EXPECT_FALSE(Shown(kBar + "btn_select"));
  EXPECT_EQ(Level::GetVehicle(), 2);
}

}  // namespace
