#pragma once
// The main menu's controller: prepares the profile when the menu opens (first-start values,
// the first route of every map, the statistics header), shows one menu screen at a time
// through numbered panels, walks back through them on the back key (a double press on the
// main screen asks to quit), glides the camera to the garage, fades the scene in, offers the
// rating panel every few starts and the cross-promotion once its picture arrived, turns the
// free ride's day/night and weather buttons into the drive's weather, and starts a drive.
//
// Panel numbers: 0 main (left, right and main panels), 1 statistics, 2 about, 3 settings,
// 4 garage, 5 career maps, 6 free ride, 7 rate, 8 multiplayer, 9 multiplayer map, 10
// cross-promotion, 11 quit confirmation. The tree: 0 → 4 → 5, 6 or 8 (→ 9); 0 → 1, 2, 7, 10,
// 11 as leaves.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frontend/custom_panel.h"
#include "game/frontend/future_ad.h"
#include "game/frontend/room_menu.h"
#include "game/frontend/vehicle_chooser.h"
#include "game/props/hanging.h"

namespace game {

class MainMenu : public engine::Component {
 public:
  // Seconds within which a second back key on the main screen asks to quit.
  static constexpr float kDoublePress = 2.0f;

  std::int32_t currentPanel = 0;
  engine::Ref<CustomPanel> Panel_Main, Panel_Left, Panel_Right, Panel_Stats, Panel_About,
      Panel_Settings, Panel_ChooseBus, Panel_MapChooser, Panel_FreeRide, Panel_Rate,
      Panel_Multiplayer, Panel_Multiplayer2, Panel_NewGameAdd, Panel_BeforeExit;
  engine::Ref<engine::UiSprite> transition;
  bool fade_to_transparent = false;
  bool fade_to_black = false;
  engine::Ref<VehicleChooser> vehChooser;
  engine::Ref<Hanging> hanging;
  engine::Ref<engine::UiLabel> top_xp, top_distance, top_playtime, top_level;
  bool clicked_once = false;
  float last_update = 0;
  engine::Ref<engine::Object> login_btn_fb, like_btn_fb;
  engine::Ref<engine::Object> mainCamera, Normal_Cam_Point, Garage_Cam_Point;
  std::int32_t cam_lerp_to = 0;
  std::int32_t day_night = 0;
  std::int32_t weather = 0;
  engine::Color selected_color{0.95f, 0.7f, 0.12f, 1};
  engine::Ref<engine::UiButton> weather_day, weather_night, weather_clear, weather_rain,
      weather_snow, weather_fog;
  bool send_map_to_all = false;
  engine::Ref<FutureAd> futureAd;
  engine::Ref<engine::UiTexture> adTexture;
  bool isNotShown = true;
  engine::Ref<engine::Object> panelSetting;
  engine::Ref<RoomMenu> roomMenu;  // the multiplayer screens' room controls

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void SetPanel(int p);
  void CloseOthers(int p);
  void Back();
  void StartGame();
  void DayNight(bool x);
  void WeatherChange(int x);
  void CombineWeather();
  void SwitchCamera();
  void RefreshFacebook();
  void ChooseMpMap();
  void OnMessageReceived(const std::string& senderParticipantId,
                         const std::vector<std::uint8_t>& byteArray);
  void OnGameReadyToStart();
  // A map button of a room's host: the room this device hosts hands the map over to everyone
  // in it, and the drive starts. Without a hosted room nothing more happens.
  void HandOverRoomMap();
  static float Truncate(double value, int digits);
  engine::Routine FadeIn(engine::Ref<engine::Widget> w, float d);
  engine::Routine FadeOuter(engine::Ref<engine::Widget> w, float d);

  template <class F>
  static void Reflect(F& f) {
    f.Field("Panel_Main", &MainMenu::Panel_Main);
    f.Field("Panel_Left", &MainMenu::Panel_Left);
    f.Field("Panel_Right", &MainMenu::Panel_Right);
    f.Field("Panel_Stats", &MainMenu::Panel_Stats);
    f.Field("Panel_About", &MainMenu::Panel_About);
    f.Field("Panel_Settings", &MainMenu::Panel_Settings);
    f.Field("Panel_ChooseBus", &MainMenu::Panel_ChooseBus);
    f.Field("Panel_MapChooser", &MainMenu::Panel_MapChooser);
    f.Field("Panel_FreeRide", &MainMenu::Panel_FreeRide);
    f.Field("Panel_Rate", &MainMenu::Panel_Rate);
    f.Field("Panel_Multiplayer", &MainMenu::Panel_Multiplayer);
    f.Field("Panel_Multiplayer2", &MainMenu::Panel_Multiplayer2);
    f.Field("Panel_NewGameAdd", &MainMenu::Panel_NewGameAdd);
    f.Field("Panel_BeforeExit", &MainMenu::Panel_BeforeExit);
    f.Field("transition", &MainMenu::transition);
    f.Field("vehChooser", &MainMenu::vehChooser);
    f.Field("hanging", &MainMenu::hanging);
    f.Field("top_xp", &MainMenu::top_xp);
    f.Field("top_distance", &MainMenu::top_distance);
    f.Field("top_playtime", &MainMenu::top_playtime);
    f.Field("top_level", &MainMenu::top_level);
    f.Field("login_btn_fb", &MainMenu::login_btn_fb);
    f.Field("like_btn_fb", &MainMenu::like_btn_fb);
    f.Field("mainCamera", &MainMenu::mainCamera);
    f.Field("Normal_Cam_Point", &MainMenu::Normal_Cam_Point);
    f.Field("Garage_Cam_Point", &MainMenu::Garage_Cam_Point);
    f.Field("selected_color", &MainMenu::selected_color);
    f.Field("weather_day", &MainMenu::weather_day);
    f.Field("weather_night", &MainMenu::weather_night);
    f.Field("weather_clear", &MainMenu::weather_clear);
    f.Field("weather_rain", &MainMenu::weather_rain);
    f.Field("weather_snow", &MainMenu::weather_snow);
    f.Field("weather_fog", &MainMenu::weather_fog);
    f.Field("futureAd", &MainMenu::futureAd);
    f.Field("adTexture", &MainMenu::adTexture);
    f.Field("panelSetting", &MainMenu::panelSetting);
    f.Field("roomMenu", &MainMenu::roomMenu);
  }

 private:
  // The panels of a number; none for a number outside 0..11.
  std::vector<CustomPanel*> PanelsOf(int p) const;
  void FillHeader();
  void OfferRating();
  void HandleBackKey();
  void PromotionTrigger();
  void GlideCamera();
  void ApplyFades();
  // A guest's room: its map, once the host has handed it over, starts the drive.
  void TakeRoomMap();

  bool room_drive_started_ = false;
  std::vector<std::uint8_t> room_map_seen_;  // the room's last map message, handled once
};

}  // namespace game
