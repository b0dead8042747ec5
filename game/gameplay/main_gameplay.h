#pragma once
// The controller of the gameplay scene, on the object named "Main". Before the first frame it
// builds the drive (map, route or free ride, bus, weather, traffic) and wires the bus, camera
// and HUD back to itself; every frame it runs the drive: the leg countdown, the hard-brake
// judge and the passengers' mood, the HUD, and the end of the route with its rewards, which
// it writes into the player profile. Pause, the tutorial pages, the engine start and the
// HUD's button faces are its operations too.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/bus/drive_controls.h"
#include "game/gameplay/drive_hud.h"
#include "game/gameplay/drive_score.h"
#include "game/gameplay/drive_view.h"
#include "game/profile/drive_pause.h"
#include "game/multiplayer/player_gui.h"
#include "game/multiplayer/room_drive.h"

namespace engine {
class AudioSource;
class EngineSound;
class Light;
class Object;
class Widget;
}  // namespace engine

namespace game {

class CameraControl;
class Map;
class MultiplayerMain;
class Route;
class Vehicle;
class VehicleController;

class MainGameplay : public DriveControls,
                     public DriveView,
                     public DriveScore,
                     public DriveHud,
                     public RoomDrive {
 public:
  using ObjRef = engine::Ref<engine::Object>;

  // True while the drive is paused; traffic, police and crossings read it (as DrivePause::on,
  // the same flag, from below this library).
  static inline bool& paused = DrivePause::on;

  // False in fixture scenes that wire a bus by hand: the controller then builds nothing at
  // creation (no map, route, bus or weather) and only runs the drive.
  bool build_drive = true;

  // Scene references (scene data).
  engine::Ref<CameraControl> main_camera;
  engine::Ref<engine::Light> sun_light;
  ObjRef skidmarks;  // optional skid-mark renderer source
  // (The HUD's widgets are DriveHud's, the score's state DriveScore's.)
  engine::Ref<engine::AudioSource> sound_popup_green, sound_popup_red, sound_level_complete;
  std::vector<engine::Ref<engine::AudioSource>> sounds_scary;

  // Run-time references and state filled by the set-up.
  ObjRef tempMap, tempRoute, tempVehicle;
  engine::Ref<Map> map;
  engine::Ref<Route> route;
  engine::Ref<MultiplayerMain> mp_main;
  std::int32_t spawn_id = 0;
  engine::Vec3 spawnPosition{0, 0, 0};  // spawnPos: where the bus starts
  engine::Quat spawnRotation{1, 0, 0, 0};
  engine::Ref<VehicleController> vController;
  engine::Ref<engine::EngineSound> soundController;
  engine::Ref<Vehicle> vehicle;
  bool disable_fog = false;
  ObjRef fx_weather, rainInt;
  bool manual_transmission = false;
  float initial_last_update = 0;
  bool fade_to_transparent = false;
  bool go = false;

  // Drive state (the score's is DriveScore's).
  std::int32_t sec_to_next_stop = 60;
  float late_update_busstop = 0;
  bool ignited_engine = false;
  float engine_last_update = 0;
  bool doneOnce = false;
  std::int32_t playtime = 0;
  float lastupdate_playtime = 0;
  bool win_or_fail = false;
  std::int32_t tut_page_index = 0;
  bool gear_reverse = false;
  bool manual_gear_set = false;  // the gearbox was switched to manual once

  // Set-up.
  static std::string GetMapName();
  static std::string GetRouteName();
  void DeviceRange();
  void CameraCullDistances(float normal, float t, float s);
  void SetWeather(int w);
  void HideMainPanels(bool on);
  void SetGUISteering();
  void DrivingModeSet() override;

  // Called by the bus, the police car and the driver input.
  void BusStop(bool on) override;
  void Crash() override;
  void PlayScarySounds() override;
  void PopupXP(const std::string& msg, int col, int xps) override;
  void WinFail(bool win, const std::string& msg) override;
  void Pause(bool on) override;
  void Tutorial(bool close_tutorial) override;
  void ShowMultiplayerStats() override;
  void StartEngine() override;
  void OnRewardXpBonus() override;
  void PassLevelAds() override;

  // HUD button faces.
  void TurnSignals(int dir) override;
  void HeadlightsPhase(int p) override;
  void AutoGearSwitch(int g) override;

  // What the bus and the driver's controls ask of the drive (main_gameplay_bus.cpp).
  VehicleController* Controller() const override;
  CameraControl* Camera() const override;
  Vehicle* Bus() const override;
  bool Started() const override { return go; }
  int DriveXp() const override { return xp_points; }
  bool Paused() const override { return paused; }
  bool OffersDoors(const StopZone& stop) const override;
  int StopsReached() const override { return current_bus_station; }
  std::optional<int> LegAllowance(int leg) const override;
  int AdvanceStop() override;
  void CountBoarding(int passengers) override;
  void StartLeg(int seconds) override { sec_to_next_stop = seconds; }
  void ShowDoorsButton(bool shown, bool attention) override;
  void ShowDoorsFace(bool close) override;
  void ShowLetterbox(bool shown) override;
  void ShowBlinker(int side, bool lit) override;
  void ShowHazards(bool on) override;
  void ShowInteriorRain(bool on) override;

  // What an onlooker reads (main_gameplay_view.cpp).
  DriveTally Tally() const override;
  bool Ended() const override { return win_or_fail; }
  bool EndButtonsShown() const override;
  bool EndPanelShown() const override;
  std::string EndTitle() const override;
  bool AsksSteering() const override;
  bool ShowsTutorial() const override;
  bool OffersDoorsButton() const override;
  bool DrivingPanelsShown() const override;
  bool EngineStarting() const override { return ignited_engine; }
  std::string LastMessage() const override;

  // What a multiplayer room's bookkeeping reads (main_gameplay_room.cpp).
  Vehicle* LocalBus() const override { return vehicle.get(); }
  int LocalSpawn() const override;
  int LocalXp() const override { return xp_points; }
  std::vector<PlayerGUI*> PlayerRows() const override;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("build_drive", &MainGameplay::build_drive);
    f.Field("main_camera", &MainGameplay::main_camera);
    f.Field("sun_light", &MainGameplay::sun_light);
    f.Field("skidmarks", &MainGameplay::skidmarks);
    f.Field("transition", &MainGameplay::transition);
    f.Field("Panel_Dashboard", &MainGameplay::Panel_Dashboard);
    f.Field("Panel_Left", &MainGameplay::Panel_Left);
    f.Field("Panel_Right", &MainGameplay::Panel_Right);
    f.Field("Panel_Doors", &MainGameplay::Panel_Doors);
    f.Field("Panel_Pause", &MainGameplay::Panel_Pause);
    f.Field("Panel_WinFail", &MainGameplay::Panel_WinFail);
    f.Field("Panel_Tutorial", &MainGameplay::Panel_Tutorial);
    f.Field("Panel_DrivingMode", &MainGameplay::Panel_DrivingMode);
    f.Field("btn_steer_left", &MainGameplay::btn_steer_left);
    f.Field("btn_steer_right", &MainGameplay::btn_steer_right);
    f.Field("steering_wheel", &MainGameplay::steering_wheel);
    f.Field("automatic_gearbox", &MainGameplay::automatic_gearbox);
    f.Field("manual_gearbox", &MainGameplay::manual_gearbox);
    f.Field("speed_metrics", &MainGameplay::speed_metrics);
    f.Field("val_timer", &MainGameplay::val_timer);
    f.Field("sprite_gas", &MainGameplay::sprite_gas);
    f.Field("sprite_brake", &MainGameplay::sprite_brake);
    f.Field("sprite_start_engine", &MainGameplay::sprite_start_engine);
    f.Field("timer_single_player", &MainGameplay::timer_single_player);
    f.Field("btn_show_players_mp", &MainGameplay::btn_show_players_mp);
    f.Field("pause_btn_restart", &MainGameplay::pause_btn_restart);
    f.Field("popup", &MainGameplay::popup);
    f.Field("sound_popup_green", &MainGameplay::sound_popup_green);
    f.Field("sound_popup_red", &MainGameplay::sound_popup_red);
    f.Field("sound_level_complete", &MainGameplay::sound_level_complete);
    f.Field("sounds_scary", &MainGameplay::sounds_scary);
    f.Field("winfail_withnext", &MainGameplay::winfail_withnext);
    f.Field("winfail_withoutnext", &MainGameplay::winfail_withoutnext);
    f.Field("container_win", &MainGameplay::container_win);
    f.Field("container_fail", &MainGameplay::container_fail);
    f.Field("wf_title", &MainGameplay::wf_title);
    f.Field("wf_tot_passengers", &MainGameplay::wf_tot_passengers);
    f.Field("wf_xp", &MainGameplay::wf_xp);
    f.Field("wf_mistakes", &MainGameplay::wf_mistakes);
    f.Field("wf_routes_ontime", &MainGameplay::wf_routes_ontime);
    f.Field("btn_BonusXP", &MainGameplay::btn_BonusXP);
    f.Field("btn_PassLevel", &MainGameplay::btn_PassLevel);
    f.Field("txtBonusXP", &MainGameplay::txtBonusXP);
    f.Field("val_speed", &MainGameplay::val_speed);
    f.Field("rpm_needle", &MainGameplay::rpm_needle);
    f.Field("value_gear", &MainGameplay::value_gear);
    f.Field("val_points", &MainGameplay::val_points);
    f.Field("val_passengers", &MainGameplay::val_passengers);
    f.Field("brake_meter", &MainGameplay::brake_meter);
    f.Field("pass_happy", &MainGameplay::pass_happy);
    f.Field("pass_medium", &MainGameplay::pass_medium);
    f.Field("pass_sad", &MainGameplay::pass_sad);
    f.Field("sprite_doors_open", &MainGameplay::sprite_doors_open);
    f.Field("sprite_doors_close", &MainGameplay::sprite_doors_close);
    f.Field("panel_cinematic_down", &MainGameplay::panel_cinematic_down);
    f.Field("panel_cinematic_up", &MainGameplay::panel_cinematic_up);
    f.Field("panel_mp_stats", &MainGameplay::panel_mp_stats);
    f.Field("mp_players", &MainGameplay::mp_players);
    f.Field("btn_doors_anim", &MainGameplay::btn_doors_anim);
    f.Field("sprite_blink_left_on", &MainGameplay::sprite_blink_left_on);
    f.Field("sprite_blink_left_off", &MainGameplay::sprite_blink_left_off);
    f.Field("sprite_blink_right_on", &MainGameplay::sprite_blink_right_on);
    f.Field("sprite_blink_right_off", &MainGameplay::sprite_blink_right_off);
    f.Field("hazards_on", &MainGameplay::hazards_on);
    f.Field("hazards_off", &MainGameplay::hazards_off);
    f.Field("sprite_lights_off", &MainGameplay::sprite_lights_off);
    f.Field("sprite_low_beam_btn", &MainGameplay::sprite_low_beam_btn);
    f.Field("sprite_high_beam_btn", &MainGameplay::sprite_high_beam_btn);
    f.Field("gear_drive_on", &MainGameplay::gear_drive_on);
    f.Field("gear_drive_off", &MainGameplay::gear_drive_off);
    f.Field("gear_reverse_on", &MainGameplay::gear_reverse_on);
    f.Field("gear_reverse_off", &MainGameplay::gear_reverse_off);
    f.Field("tutorial_pages", &MainGameplay::tutorial_pages);
  }

 private:
  // Set-up steps.
  void LoadWorld();
  // The spawn point of a multiplayer drive: the draw, moved on by the room's seat, so that
  // players who come in together start at different points.
  static int RoomSpawn(int draw);
  void LoadBus();
  void WireBus();
  // The end panel, after the advert and a pause of five seconds of game time.
  engine::Routine DelayedPanel(bool with_next);
  // Fades a widget from its present alpha to 0 over duration seconds.
  engine::Routine FadeOut(engine::Ref<engine::Widget> widget, float duration);
  // Marks the route done, unlocks the next one and schedules the end panel.
  void CompleteRoute();
  void PenaliseHardBrake();
  void UpdateCountdown();
  void UpdateMood();
  void UpdateBrakeJudge();
  // Shows a pop-up; without a pop-up in the scene a red one still counts as a mistake.
  void RaisePopup(const std::string& msg, int col);

  // The panels a pause hides, as they were when it began.
  struct PausedView {
    std::vector<std::pair<ObjRef, bool>> shown;
    bool wheel_visible = false;
    bool reverse = false;  // hiding the panels puts the automatic gearbox back in drive
    static PausedView Capture(const MainGameplay& g);
    void Restore(MainGameplay& g) const;
  };
  std::optional<PausedView> paused_view_;

  engine::RoutineId panel_routine_ = 0;  // the end panel waiting to be shown, if any
};

}  // namespace game
