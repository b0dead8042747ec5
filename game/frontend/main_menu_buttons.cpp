/*
 * Turns a tap on a menu control into its command. OnClick first sets up small helpers that fetch
 * the menu, garage, options or map carousel and log an error when the scene left one out, then
 * walks the flags and returns at the first one set. Most commands are a call on MainMenu or one of
 * its parts; choices that must outlast the menu go into Level, the promotion's counter into
 * PlayerPrefs and the advert count into AdsManager. Choosing a mode writes Level before the garage
 * opens, and select_bus later reads it to pick the next panel.
 */
#include "game/frontend/main_menu_buttons.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"
#include "game/ads/ads_manager.h"
#include "game/frontend/bus_unlock.h"
#include "game/frontend/future_ad.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/map_chooser.h"
#include "game/frontend/menu_links.h"
#include "game/frontend/options.h"
#include "game/frontend/vehicle_chooser.h"
#include "game/profile/level.h"
#include "game/telemetry/analytics_logger.h"

namespace game {

KB_COMPONENT(MainMenu_Buttons)

namespace {

// The scene StartFreeRide loads; the map to drive travels in Level, not in the scene name.
constexpr const char* kLoadingScene = "LoadGameplay";
// Set on the promotion's counter once its link was followed: never offered again.
constexpr int kPromotionFollowed = 100;

using Self = MainMenu_Buttons;

// An unset reference is skipped without a log line, unlike a missing menu or garage.
void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (engine::Object* obj = o.get()) obj->SetActive(shown);
}

// May be null, so callers test the result and carry on without logging the event.
AnalyticsLogger* Analytics() {
  return AnalyticsLogger::Instance();
}

}  // namespace

// The helpers capture by reference, which holds because they run only inside this call; the one
// callback that runs later is in PurchaseBus and captures by value.
void MainMenu_Buttons::OnClick() {
  // What a command needs, said once when the scene left it out.
  const auto missing = [this](const char* ref) {
    engine::Log::Error("MainMenu_Buttons on '" + object().name() + "': no " + ref + " is set");
  };
  // Null is allowed here: commands that need no menu, such as quit, the links and the free ride
  // maps, still work, and the others report it through needMenu or garage.
  MainMenu* menu = mainMenu.get();
  const auto needMenu = [&]() -> MainMenu* {
    if (!menu) missing("mainMenu");
    return menu;
  };
  // Gives the same message whether the menu or its vehChooser is missing, since either one breaks
  // the chain.
  const auto garage = [&]() -> VehicleChooser* {
    VehicleChooser* v = menu ? menu->vehChooser.get() : nullptr;
    if (!v) missing("mainMenu with its vehChooser");
    return v;
  };
  const auto opts = [&]() -> Options* {
    if (!options) missing("options");
    return options.get();
  };
  const auto maps = [&]() -> MapChooser* {
    if (!mapChooser) missing("mapChooser");
    return mapChooser.get();
  };
  // Both mode flags are written each time, because Level keeps the last choice: career passes 0, 0
  // to clear a free ride or multiplayer picked earlier. They are set before panel 4 opens, as
  // select_bus depends on them.
  const auto mode = [&](int freeRide, int multi) {
    Level::free_ride = freeRide;
    Level::multiplayer = multi;
    if (MainMenu* m = needMenu()) {
      m->SetPanel(4);
      m->SwitchCamera();
    }
  };
  const auto panel = [&](int p) {
    if (MainMenu* m = needMenu()) m->SetPanel(p);
  };
  const auto goBack = [&] {
    if (MainMenu* m = needMenu()) m->Back();
  };
  // The game is marked as rated before the panel closes, so the mark stands even when no menu is
  // set to go back in.
  const auto rated = [&](int stars) {
    Level::SetGameRated(1);
    goBack();
    if (AnalyticsLogger* a = Analytics()) a->RateGame(stars);
  };
  const auto busInfo = [&](bool shown) {
    if (VehicleChooser* v = garage()) SetShown(v->Panel_BusInfo, shown);
  };
  const auto weatherKind = [&](int w) {
    if (MainMenu* m = needMenu()) m->WeatherChange(w);
  };
  const auto dayNight = [&](bool night) {
    if (MainMenu* m = needMenu()) m->DayNight(night);
  };
  const auto setting = [&](bool shown) {
    if (MainMenu* m = needMenu()) SetShown(m->panelSetting, shown);
  };
  // Returns null quietly, because the promotion's commands still have to close the panel without
  // an advert.
  const auto promotion = [&]() -> FutureAd* { return menu ? menu->futureAd.get() : nullptr; };

  if (back) return goBack();
  if (career) return mode(0, 0);
  if (freeride) return mode(1, 0);
  if (rate) return rated(5);
  if (multiplayer) return mode(0, 1);
  if (stats) return panel(1);
  if (achievements) return;
  if (settings) return setting(true);
  if (settings_close) return setting(false);
  if (about) return panel(2);
  if (quit) return engine::Application::Quit();
  if (before_quit) return panel(11);
  if (leaderboards) return panel(1);
  if (select_bus) {
    if (VehicleChooser* v = garage()) v->SelectVehicle();
    // The panel changes even if no garage was found. Free ride is tested first: free_ride 1 leads
    // to 6, otherwise multiplayer 1 leads to 8, and career (0, 0) leads to 5.
    return panel(Level::free_ride == 1 ? 6 : Level::multiplayer == 1 ? 8 : 5);
  }
  if (prev_bus) {
    if (VehicleChooser* v = garage()) v->ChangeVehicle(false);
    return;
  }
  if (next_bus) {
    if (VehicleChooser* v = garage()) v->ChangeVehicle(true);
    return;
  }
  if (share_unlock_bus) {
    if (VehicleChooser* v = garage()) v->FbSharedToUnlock();
    return;
  }
  if (purchase_bus) return PurchaseBus();
  if (bus_info) return busInfo(true);
  if (bus_info_close) return busInfo(false);
  if (next_map) {
    if (MapChooser* m = maps()) m->NextMap();
    return;
  }
  if (prev_map) {
    if (MapChooser* m = maps()) m->PrevMap();
    return;
  }
  if (settings_metrics_left || settings_metrics_right) {
    // True means the right arrow. With both flags set the left one wins: right && !left gives
    // false, just as !left does for steering and transmission below.
    if (Options* o = opts()) o->ChangeMetrics(settings_metrics_right && !settings_metrics_left);
    return;
  }
  if (settings_steeringmode_left || settings_steeringmode_right) {
    if (Options* o = opts()) o->ChangeSteering(!settings_steeringmode_left);
    return;
  }
  if (settings_transmission_left || settings_transmission_right) {
    if (Options* o = opts()) o->ChangeGear(!settings_transmission_left);
    return;
  }
  if (settings_engine) {
    if (Options* o = opts()) o->ChangeEngine();
    return;
  }
  if (weather_day) return dayNight(false);
  if (weather_night) return dayNight(true);
  if (weather_clear) return weatherKind(0);
  if (weather_rain) return weatherKind(1);
  if (weather_snow) return weatherKind(2);
  if (weather_fog) return weatherKind(3);
  // The free ride's buttons and the maps they start.
  if (freeride_map0) return StartFreeRide(1);
  if (freeride_map1) return StartFreeRide(2);
  if (freeride_map2) return StartFreeRide(0);
  if (freeride_map3) return StartFreeRide(4);
  if (freeride_map4) return StartFreeRide(3);
  if (freeride_map5) return StartFreeRide(10);
  if (view_scores) return;
  if (submit_scores) return SubmitScores();
  if (share_fb) return;
  if (share_google) return OpenMenuLink(MenuLink::ShareSecondNetwork);
  if (subscribe) return OpenMenuLink(MenuLink::VideoChannel);
  if (login_fb) return;
  if (like_fb) return Level::SetFbLiked(1);
  if (multiplayer_invite || multiplayer_showInbox || multiplayer_join_random) return;
  // The multiplayer room's maps: the map and the host role only; the room starts the drive.
  if (mp_map_0) return HostMap(2);
  if (mp_map_1) return HostMap(1);
  if (mp_map_2) return HostMap(0);
  if (mp_map_3) return HostMap(6);
  if (mp_map_4) return HostMap(9);
  if (mp_map_5) return HostMap(7);
  if (mp_host_room || mp_find_rooms || mp_join_address || mp_join_found) {
    RoomMenu* room = menu ? menu->roomMenu.get() : nullptr;
    // The room commands share this check, so the calls below can use room without testing it
    // again.
    if (!room) return missing("mainMenu with its roomMenu");
    if (mp_host_room) return room->HostRoom();
    if (mp_find_rooms) return room->FindRooms();
    if (mp_join_address) return room->JoinTyped();
    return room->JoinFound(mp_found_index);
  }
  if (newGameAdd) {
    // The link is copied out first and may be empty; then nothing opens, but the panel still
    // closes and the promotion still counts as followed.
    const FutureAd* ad = promotion();
    const std::string link = ad ? ad->link_app : std::string();
    if (!link.empty()) engine::Application::OpenURL(link);
    panel(0);
    if (ad && !ad->variabila.empty())
      engine::PlayerPrefs::SetInt(ad->variabila, kPromotionFollowed);
    if (AnalyticsLogger* a = Analytics()) a->ClickExternerGame(link);
    return;
  }
  if (closeGameAdd) {
    panel(0);
    // MainMenu already added 1 when it showed the panel, so a showing closed here costs 2. From 0
    // the counter goes to 1, then 2; the next showing makes it 3, then 4, which is above the
    // menu's limit of 2 and ends the offers.
    if (const FutureAd* ad = promotion(); ad && !ad->variabila.empty())
      engine::PlayerPrefs::SetInt(ad->variabila,
                                  engine::PlayerPrefs::GetInt(ad->variabila, 0) + 1);
    return;
  }
  if (moreGames) return;
  if (rate14) return rated(4);
  if (choose_mp_map) {
    if (MainMenu* m = needMenu()) m->ChooseMpMap();
    return;
  }
}

// Spends watched adverts on the bus on show, or plays one more when there are too few. The tap
// that reaches the needed count does not unlock the bus; the next tap does.
void MainMenu_Buttons::PurchaseBus() {
  MainMenu* menu = mainMenu.get();
  VehicleChooser* v = menu ? menu->vehChooser.get() : nullptr;
  if (!v) {
    engine::Log::Error("MainMenu_Buttons on '" + object().name() +
                       "': no mainMenu with its vehChooser is set");
    return;
  }
  // A bus that may already be driven needs no unlocking; adverts are not spent on it.
  if (v->ShownBusUsable()) return;
  const int watched = AdsManager::AdsCar();
  // The price depends on the bus, while the count of watched adverts is a single one for the whole
  // garage.
  const int need = AdsToUnlock(v->currVehicle);
  if (watched < need) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // The callback runs after this method has handed over control, so it holds a Ref and asks it
    // again instead of keeping the raw pointer. If the chooser is gone, the count is still stored
    // and -1 is logged as the bus.
    const engine::Ref<VehicleChooser> chooser(v);
    ads->ShowReward([chooser](bool) {
      AdsManager::SetAdsCar(AdsManager::AdsCar() + 1);
      VehicleChooser* c = chooser.get();
      if (c) c->UpdateInfoPanel();
      if (AnalyticsLogger* a = Analytics()) a->ViewAdsCar(c ? c->currVehicle : -1);
    });
    return;
  }
  // Only the price is taken and the rest is kept: with 5 watched and 3 needed, 2 stay for another
  // bus.
  AdsManager::SetAdsCar(watched - need);
  v->UnlockCarAds();
}

// Level must be filled before the load is requested, since the map number is not passed to
// LoadScene.
void MainMenu_Buttons::StartFreeRide(int map) {
  Level::map = map;
  Level::loadGame = 1;
  engine().scenes().LoadScene(kLoadingScene);
}

// The map and the host role are written before the hand-over, which is what acts on them; with no
// menu set they are simply left in Level.
void MainMenu_Buttons::HostMap(int map) {
  Level::map = map;
  Level::host = 1;
  // The room this device hosts, if any, takes it from here.
  if (MainMenu* m = mainMenu.get()) m->HandOverRoomMap();
}

void MainMenu_Buttons::SubmitScores() {
  const double km = Level::GetTotalDistance();
  // The total time is in seconds. For example 10000 s is 2.77 hours, cut to 2.7 and rounded to 3.
  const double hours = Level::GetTotalTime() * (1.0 / 3600);
  // Cut to 2 and 1 decimals, then rounded to whole numbers, halves to even.
  const long distance = std::lrint(MainMenu::Truncate(km, 2));
  const long playtime = std::lrint(MainMenu::Truncate(hours, 1));
  engine::Log::Info("DISTANCE: " + std::to_string(distance));
  engine::Log::Info("PLAYTIME: " + std::to_string(playtime));
}

}  // namespace game
