/*
 * Describes a menu control as data: the scene fills in the references and flags through Reflect,
 * and OnClick turns them into one action. The component changes none of its own fields on a tap,
 * so the same control can be tapped again with the same meaning. Results land in the menu and its
 * parts, in Level or in stored preferences. The private methods hold the commands that take
 * several steps, and OnClick calls them once it has found the matching flag. A new command needs a
 * field, a line in Reflect and a test in OnClick.
 */
#pragma once
// One menu control's command. The scene sets one flag on each control; a tap runs the command
// of the first flag set, in the order below, and no other. A control with no flag does nothing.
// (The about_* flags are carried by the about panel's link rows and run nothing.)
#include <cstdint>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/ui/ui_events.h"

namespace game {

// Forward declarations are enough for the Refs below; the .cpp includes the full types before it
// calls into them.
class MainMenu;
class MapChooser;
class Options;

class MainMenu_Buttons : public engine::Component, public engine::UiEventHandler {
 public:
  // The way to the garage, the promotion and the room controls too, which are reached through the
  // menu's own references.
  engine::Ref<MainMenu> mainMenu;
  // Needed only by the metrics, steering, transmission and engine commands.
  engine::Ref<Options> options;
  // Needed only by next_map and prev_map.
  engine::Ref<MapChooser> mapChooser;

  // The commands, in the order a tap tests them.
  bool back = false;
  // career, freeride and multiplayer all open the garage; they differ only in the mode flags they
  // leave in Level.
  bool career = false;
  bool freeride = false;
  // Reports 5 stars; rate14 takes the same path with 4.
  bool rate = false;
  bool multiplayer = false;
  bool stats = false;
  bool achievements = false;
  // Shows the driving options object directly, not through a panel number, so the menu's current
  // panel stays as it was.
  bool settings = false;
  bool settings_close = false;
  bool about = false;
  // Ends the application at once, while before_quit only opens the confirmation panel.
  bool quit = false;
  bool before_quit = false;
  // Opens the same panel as stats.
  bool leaderboards = false;
  // Takes the bus on show and moves on to the panel of the mode chosen before the garage.
  bool select_bus = false;
  bool prev_bus = false;
  bool next_bus = false;
  bool share_unlock_bus = false;
  // Pays with watched adverts; a bus that can already be driven is left alone.
  bool purchase_bus = false;
  bool bus_info = false;
  bool bus_info_close = false;
  bool next_map = false;
  bool prev_map = false;
  // A left and right pair shares one test for each setting; if a control carried both, left would
  // win.
  bool settings_metrics_left = false;
  bool settings_metrics_right = false;
  bool settings_steeringmode_left = false;
  bool settings_steeringmode_right = false;
  bool settings_transmission_left = false;
  bool settings_transmission_right = false;
  bool settings_engine = false;
  // Day or night and the kind of weather are separate choices, so a tap on one of these six
  // changes only its own half.
  bool weather_day = false;
  bool weather_night = false;
  bool weather_clear = false;
  bool weather_rain = false;
  bool weather_snow = false;
  bool weather_fog = false;
  // The digit is the button's, not the map's: freeride_map0 starts map 1, freeride_map2 starts map
  // 0 and freeride_map5 starts map 10.
  bool freeride_map0 = false;
  bool freeride_map1 = false;
  bool freeride_map2 = false;
  bool freeride_map3 = false;
  bool freeride_map4 = false;
  bool freeride_map5 = false;
  bool view_scores = false;
  bool submit_scores = false;
  bool share_fb = false;
  bool share_google = false;
  bool subscribe = false;
  bool login_fb = false;
  bool like_fb = false;
  bool multiplayer_invite = false;
  bool multiplayer_showInbox = false;
  bool multiplayer_join_random = false;
  // Numbered by button again, with a different table from the free ride: mp_map_0 picks map 2 and
  // mp_map_3 picks map 6.
  bool mp_map_0 = false;
  bool mp_map_1 = false;
  bool mp_map_2 = false;
  bool mp_map_3 = false;
  bool mp_map_4 = false;
  bool mp_map_5 = false;
  // The room's own controls (RoomMenu): host, look for rooms, join the typed address, join the
  // room found in row mp_found_index.
  bool mp_host_room = false;
  bool mp_find_rooms = false;
  bool mp_join_address = false;
  bool mp_join_found = false;
  // Read only when mp_join_found is the command that runs, and passed on unchanged.
  std::int32_t mp_found_index = 0;
  // Follows the promotion's link and marks it so that it is not offered again.
  bool newGameAdd = false;
  // Closes the promotion without following it, which only raises its counter by 1.
  bool closeGameAdd = false;
  bool moreGames = false;
  bool rate14 = false;
  bool choose_mp_map = false;
  // Never tested.
  bool about_site = false;
  bool about_forum = false;
  bool about_fb = false;
  bool about_google = false;
  bool about_twitter = false;

  // Returns after the first matching flag, so the order of the tests decides when a control
  // carries two.
  void OnClick() override;

  // Ties each field to the name it is stored under. A flag missing here would keep its default of
  // false, as nothing else in this class sets one.
  template <class F>
  static void Reflect(F& f) {
    f.Field("mainMenu", &MainMenu_Buttons::mainMenu);
    f.Field("options", &MainMenu_Buttons::options);
    f.Field("mapChooser", &MainMenu_Buttons::mapChooser);
    f.Field("back", &MainMenu_Buttons::back);
    f.Field("career", &MainMenu_Buttons::career);
    f.Field("freeride", &MainMenu_Buttons::freeride);
    f.Field("rate", &MainMenu_Buttons::rate);
    f.Field("multiplayer", &MainMenu_Buttons::multiplayer);
    f.Field("stats", &MainMenu_Buttons::stats);
    f.Field("achievements", &MainMenu_Buttons::achievements);
    f.Field("settings", &MainMenu_Buttons::settings);
    f.Field("settings_close", &MainMenu_Buttons::settings_close);
    f.Field("about", &MainMenu_Buttons::about);
    f.Field("quit", &MainMenu_Buttons::quit);
    f.Field("before_quit", &MainMenu_Buttons::before_quit);
    f.Field("leaderboards", &MainMenu_Buttons::leaderboards);
    f.Field("select_bus", &MainMenu_Buttons::select_bus);
    f.Field("prev_bus", &MainMenu_Buttons::prev_bus);
    f.Field("next_bus", &MainMenu_Buttons::next_bus);
    f.Field("share_unlock_bus", &MainMenu_Buttons::share_unlock_bus);
    f.Field("purchase_bus", &MainMenu_Buttons::purchase_bus);
    f.Field("bus_info", &MainMenu_Buttons::bus_info);
    f.Field("bus_info_close", &MainMenu_Buttons::bus_info_close);
    f.Field("next_map", &MainMenu_Buttons::next_map);
    f.Field("prev_map", &MainMenu_Buttons::prev_map);
    f.Field("settings_metrics_left", &MainMenu_Buttons::settings_metrics_left);
    f.Field("settings_metrics_right", &MainMenu_Buttons::settings_metrics_right);
    f.Field("settings_steeringmode_left", &MainMenu_Buttons::settings_steeringmode_left);
    f.Field("settings_steeringmode_right", &MainMenu_Buttons::settings_steeringmode_right);
    f.Field("settings_transmission_left", &MainMenu_Buttons::settings_transmission_left);
    f.Field("settings_transmission_right", &MainMenu_Buttons::settings_transmission_right);
    f.Field("settings_engine", &MainMenu_Buttons::settings_engine);
    f.Field("weather_day", &MainMenu_Buttons::weather_day);
    f.Field("weather_night", &MainMenu_Buttons::weather_night);
    f.Field("weather_clear", &MainMenu_Buttons::weather_clear);
    f.Field("weather_rain", &MainMenu_Buttons::weather_rain);
    f.Field("weather_snow", &MainMenu_Buttons::weather_snow);
    f.Field("weather_fog", &MainMenu_Buttons::weather_fog);
    f.Field("freeride_map0", &MainMenu_Buttons::freeride_map0);
    f.Field("freeride_map1", &MainMenu_Buttons::freeride_map1);
    f.Field("freeride_map2", &MainMenu_Buttons::freeride_map2);
    f.Field("freeride_map3", &MainMenu_Buttons::freeride_map3);
    f.Field("freeride_map4", &MainMenu_Buttons::freeride_map4);
    f.Field("freeride_map5", &MainMenu_Buttons::freeride_map5);
    f.Field("view_scores", &MainMenu_Buttons::view_scores);
    f.Field("submit_scores", &MainMenu_Buttons::submit_scores);
    f.Field("share_fb", &MainMenu_Buttons::share_fb);
    f.Field("share_google", &MainMenu_Buttons::share_google);
    f.Field("subscribe", &MainMenu_Buttons::subscribe);
    f.Field("login_fb", &MainMenu_Buttons::login_fb);
    f.Field("like_fb", &MainMenu_Buttons::like_fb);
    f.Field("multiplayer_invite", &MainMenu_Buttons::multiplayer_invite);
    f.Field("multiplayer_showInbox", &MainMenu_Buttons::multiplayer_showInbox);
    f.Field("multiplayer_join_random", &MainMenu_Buttons::multiplayer_join_random);
    f.Field("mp_map_0", &MainMenu_Buttons::mp_map_0);
    f.Field("mp_map_1", &MainMenu_Buttons::mp_map_1);
    f.Field("mp_map_2", &MainMenu_Buttons::mp_map_2);
    f.Field("mp_map_3", &MainMenu_Buttons::mp_map_3);
    f.Field("mp_map_4", &MainMenu_Buttons::mp_map_4);
    f.Field("mp_map_5", &MainMenu_Buttons::mp_map_5);
    f.Field("mp_host_room", &MainMenu_Buttons::mp_host_room);
    f.Field("mp_find_rooms", &MainMenu_Buttons::mp_find_rooms);
    f.Field("mp_join_address", &MainMenu_Buttons::mp_join_address);
    f.Field("mp_join_found", &MainMenu_Buttons::mp_join_found);
    f.Field("mp_found_index", &MainMenu_Buttons::mp_found_index);
    f.Field("newGameAdd", &MainMenu_Buttons::newGameAdd);
    f.Field("closeGameAdd", &MainMenu_Buttons::closeGameAdd);
    f.Field("moreGames", &MainMenu_Buttons::moreGames);
    f.Field("rate14", &MainMenu_Buttons::rate14);
    f.Field("choose_mp_map", &MainMenu_Buttons::choose_mp_map);
    f.Field("about_site", &MainMenu_Buttons::about_site);
    f.Field("about_forum", &MainMenu_Buttons::about_forum);
    f.Field("about_fb", &MainMenu_Buttons::about_fb);
    f.Field("about_google", &MainMenu_Buttons::about_google);
    f.Field("about_twitter", &MainMenu_Buttons::about_twitter);
  }

 private:
  // Either plays an advert or spends the watched ones, never both in one tap.
  void PurchaseBus();
  // Takes the map's number, not the button's, and starts the drive straight away.
  void StartFreeRide(int map);
  // Also takes the map's number; the drive starts only through a hosted room.
  void HostMap(int map);
  // Writes the total distance and playing time to the log as whole numbers.
  void SubmitScores();
};

}  // namespace game
