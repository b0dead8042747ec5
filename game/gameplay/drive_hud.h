#pragma once
// The driving HUD as the drive controller writes it: the scene's widget references (panels,
// labels, button faces, the end panel's parts) and the writers that put the drive's state on
// them. Every writer skips a widget the scene lacks, so a missing label never stops a drive.
// It decides nothing: what to show, and when, is the drive controller's.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class UiLabel;
class UiPlayAnimation;
class UiSlider;
class Widget;
}  // namespace engine

namespace game {

class PlayerGUI;
class Popup;
class TouchSteeringWheel;

struct DriveHud {
  using ObjRef = engine::Ref<engine::Object>;
  using LabelRef = engine::Ref<engine::UiLabel>;

  // The cover faded out at the start.
  engine::Ref<engine::Widget> transition;
  // Panels.
  ObjRef Panel_Dashboard, Panel_Left, Panel_Right, Panel_Doors, Panel_Pause, Panel_WinFail,
      Panel_Tutorial, Panel_DrivingMode;
  // Steering and gearbox controls.
  ObjRef btn_steer_left, btn_steer_right;
  engine::Ref<TouchSteeringWheel> steering_wheel;
  ObjRef automatic_gearbox, manual_gearbox;
  // The top bar and the dashboard.
  LabelRef speed_metrics, val_timer;
  ObjRef sprite_gas, sprite_brake, sprite_start_engine, timer_single_player, btn_show_players_mp,
      pause_btn_restart;
  engine::Ref<Popup> popup;
  LabelRef val_speed;
  ObjRef rpm_needle;  // rotated about z by the engine speed
  LabelRef value_gear, val_points, val_passengers;
  engine::Ref<engine::UiSlider> brake_meter;
  ObjRef pass_happy, pass_medium, pass_sad;
  // The end panel.
  ObjRef winfail_withnext, winfail_withoutnext, container_win, container_fail;
  LabelRef wf_title, wf_tot_passengers, wf_xp, wf_mistakes, wf_routes_ontime;
  ObjRef btn_BonusXP, btn_PassLevel;
  LabelRef txtBonusXP;
  // The stop: the doors button's faces, the letterbox bars; the room's players.
  ObjRef sprite_doors_open, sprite_doors_close, panel_cinematic_down, panel_cinematic_up,
      panel_mp_stats;
  std::vector<engine::Ref<PlayerGUI>> mp_players;  // the players panel's rows, 0 to 7
  engine::Ref<engine::UiPlayAnimation> btn_doors_anim;
  // Button faces the bus's lamps and the driver's choices show on.
  ObjRef sprite_blink_left_on, sprite_blink_left_off, sprite_blink_right_on, sprite_blink_right_off,
      hazards_on, hazards_off;
  ObjRef sprite_lights_off, sprite_low_beam_btn, sprite_high_beam_btn;
  ObjRef gear_drive_on, gear_drive_off, gear_reverse_on, gear_reverse_off;
  std::vector<ObjRef> tutorial_pages;  // 4

  engine::Color init_timer_color{1, 1, 1, 1};  // the countdown's colour while in time

  // The countdown as the HUD shows it: "-01:15", "00:05", "100:00".
  static std::string FormatCountdown(int seconds);
  // The red of mistakes: the pop-up's, also used for negative XP and a late countdown.
  engine::Color PopupRed() const;

  void SetCountdown(int seconds);
  // The XP label; red below zero, white above, left as it is at zero.
  void SetXp(int xp);
  void SetDashboard(float speed, float rpm, int gear, bool has_drivetrain);
  void SetPassengers(int aboard);
  void SetMood(int state);
  void SetBrakeMeter(float level);
  void SetDoorsButton(bool shown, bool attention);
  void SetDoorsFace(bool close);
  void SetLetterbox(bool shown);
  void SetBlinker(int side, bool lit);
  void SetHazards(bool on);
  void SetHeadlightsFace(int phase);
  void SetGearFaces(bool reverse);
  // The end panel's figures after a completed route.
  void SetEndFigures(int mistakes, int passengers, int on_time, int legs, int xp);
};

}  // namespace game
