#include "game/gameplay/drive_hud.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/label.h"
#include "engine/ui/play_animation.h"
#include "engine/ui/slider.h"
#include "game/gameplay/hud_util.h"
#include "game/gameplay/popup.h"

namespace game {
namespace {

std::string TwoDigits(int v) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", v);
  return text;
}

// The gear as the dashboard names it: reverse, neutral, then 1, 2, ...
std::string GearText(int gear) {
  if (gear == 0) return "R";
  if (gear == 1) return "N";
  return std::to_string(gear - 1);
}

}  // namespace

std::string DriveHud::FormatCountdown(int seconds) {
  // Widened first: the absolute value of the most negative int does not fit an int.
  const long long total = std::llabs(static_cast<long long>(seconds));
  const std::string prefix = seconds < 0 ? "-" : "";
  return prefix + TwoDigits(static_cast<int>(total / 60)) + ":" +
         TwoDigits(static_cast<int>(total % 60));
}

engine::Color DriveHud::PopupRed() const {
  if (const Popup* p = popup.get()) return p->red;
  return Popup{}.red;
}

void DriveHud::SetCountdown(int seconds) {
  hud::SetText(val_timer, FormatCountdown(seconds));
  hud::SetColor(val_timer, seconds < 0 ? PopupRed() : init_timer_color);
}

void DriveHud::SetXp(int xp) {
  hud::SetText(val_points, std::to_string(xp));
  if (engine::UiLabel* points = val_points.get()) {
    if (xp < 0 && points->color != PopupRed()) points->color = PopupRed();
    if (xp > 0 && points->color != engine::Color::White()) points->color = engine::Color::White();
  }
}

void DriveHud::SetDashboard(float speed, float rpm, int gear, bool has_drivetrain) {
  hud::SetText(val_speed, std::to_string(static_cast<int>(speed)));
  if (!has_drivetrain) return;
  if (rpm > 0 && rpm_needle) rpm_needle->transform().SetEulerAngles({0, 0, rpm * -130 / 2500});
  hud::SetText(value_gear, GearText(gear));
}

void DriveHud::SetPassengers(int aboard) {
  hud::SetText(val_passengers, std::to_string(aboard));
}

void DriveHud::SetMood(int state) {
  hud::Show(pass_happy, state == 0);
  hud::Show(pass_medium, state == 1);
  hud::Show(pass_sad, state == 2);
}

void DriveHud::SetBrakeMeter(float level) {
  if (engine::UiSlider* meter = brake_meter.get()) meter->SetValue(level);
}

void DriveHud::SetDoorsButton(bool shown, bool attention) {
  hud::Show(Panel_Doors, shown);
  if (attention)
    if (engine::UiPlayAnimation* anim = btn_doors_anim.get()) anim->Play(true);
}

void DriveHud::SetDoorsFace(bool close) {
  hud::Show(sprite_doors_open, !close);
  hud::Show(sprite_doors_close, close);
}

void DriveHud::SetLetterbox(bool shown) {
  hud::Show(panel_cinematic_down, shown);
  hud::Show(panel_cinematic_up, shown);
}

void DriveHud::SetBlinker(int side, bool lit) {
  if (side < 0) {
    hud::Show(sprite_blink_left_on, lit);
    hud::Show(sprite_blink_left_off, !lit);
  } else {
    hud::Show(sprite_blink_right_on, lit);
    hud::Show(sprite_blink_right_off, !lit);
  }
}

void DriveHud::SetHazards(bool on) {
  hud::Show(hazards_on, on);
  hud::Show(hazards_off, !on);
}

void DriveHud::SetHeadlightsFace(int phase) {
  if (phase < 0 || phase > 2) return;
  hud::Show(sprite_lights_off, phase == 0);
  hud::Show(sprite_low_beam_btn, phase == 1);
  hud::Show(sprite_high_beam_btn, phase == 2);
}

void DriveHud::SetGearFaces(bool reverse) {
  hud::Show(gear_drive_on, !reverse);
  hud::Show(gear_drive_off, reverse);
  hud::Show(gear_reverse_on, reverse);
  hud::Show(gear_reverse_off, !reverse);
}

void DriveHud::SetEndFigures(int mistakes, int passengers, int on_time, int legs, int xp) {
  hud::SetText(wf_mistakes, std::to_string(mistakes));
  hud::SetText(wf_tot_passengers, std::to_string(passengers));
  hud::SetText(wf_routes_ontime, std::to_string(on_time) + " of " + std::to_string(legs));
  hud::SetText(wf_xp, std::to_string(xp));
}

}  // namespace game
