#include "game/gameplay/drive_score.h"

#include <algorithm>

namespace game {
namespace {

constexpr float kMoodRecovery = 15;  // seconds without a mistake for the mood to lift
constexpr float kMeterRise = 0.75f, kMeterFall = 2.5f;  // fractions per second
constexpr float kHardBrake = 0.75f, kBrakeEased = 0.5f;

}  // namespace

int DriveScore::AwardStop(int countdown) {
  const int award = countdown < 0 ? kStopLateXp : kStopOnTimeXp;
  xp_points += award;
  return award;
}

void DriveScore::CountMistake() {
  bad_action = true;
  ++tot_mistakes;
}

std::optional<int> DriveScore::StepMood(int aboard, float now) {
  if (aboard < 1) return std::nullopt;
  if (bad_action) {
    bad_action = false;
    late_update_badaction = now;
    if (emoticon_state < 2) return emoticon_state = emoticon_state + 1;
    return std::nullopt;
  }
  if (now - late_update_badaction <= kMoodRecovery) return std::nullopt;
  if (emoticon_state == 2) {
    late_update_badaction = now;
    return emoticon_state = 1;
  }
  // From medium the mood lifts at once, and keeps its timestamp.
  if (emoticon_state == 1) return emoticon_state = 0;
  return std::nullopt;
}

void DriveScore::StepBrakeMeter(bool braking, float dt) {
  const float target = braking ? 1.0f : 0.0f;
  const float rate = braking ? kMeterRise : kMeterFall;
  brake_level += (target - brake_level) * std::min(1.0f, rate * dt);
}

bool DriveScore::StepBrakeJudge(int aboard) {
  if (aboard < 1) return false;
  if (brake_level > kHardBrake && brakeFault != 1 && brakeFault != 2)
    brakeFault = 1;
  else if (brakeFault == 2 && brake_level < kBrakeEased)
    brakeFault = 0;
  if (brakeFault != 1) return false;
  xp_points += kHardBrakeXp;
  brakeFault = 2;
  return true;
}

}  // namespace game
