#pragma once
// The score of one drive: XP, stops served, passengers taken on, stops reached in time,
// mistakes, and the two judges that read the passengers' comfort (their mood, and the hard
// brake). Plain data and rules: the drive controller feeds it what happened and shows what
// it says; the end panel and the profile read it at the end.
#include <cstdint>
#include <optional>

namespace game {

struct DriveScore {
  // XP for each scored event.
  static constexpr int kStopOnTimeXp = 250;
  static constexpr int kStopLateXp = 100;
  static constexpr int kCrashXp = -50;
  static constexpr int kHardBrakeXp = -30;
  static constexpr int kRouteCompleteXp = 1000;
  static constexpr int kFailAtXp = -500;  // a drive whose XP falls this low fails

  std::int32_t xp_points = 0;
  std::int32_t current_bus_station = 0;  // stops reached
  std::int32_t tot_passengers = 0;
  std::int32_t tot_mistakes = 0;
  std::int32_t tot_routes_on_time = 0;
  bool bad_action = false;          // a mistake the passengers have not yet reacted to
  std::int32_t emoticon_state = 0;  // 0 happy, 1 medium, 2 sad
  float late_update_badaction = 0;
  std::int32_t brakeFault = 0;  // 0 armed, 1 triggered, 2 penalised until the brake eases
  float brake_level = 0;        // the brake meter, 0..1

  // A served stop's award, by the leg's countdown when the bus leaves; added to the XP.
  int AwardStop(int countdown);
  // A red message: one more mistake, which the passengers will feel.
  void CountMistake();
  // The passengers' mood for this frame with `aboard` passengers; the new mood when it
  // changes. With nobody aboard a mistake waits for the first passenger.
  std::optional<int> StepMood(int aboard, float now);
  // The brake meter rises while the bus brakes from speed and falls otherwise.
  void StepBrakeMeter(bool braking, float dt);
  // The hard-brake judge with `aboard` passengers: true when a penalty is due now (it is
  // then taken: the judge waits for the meter to fall below half before it arms again).
  bool StepBrakeJudge(int aboard);
  // Whether the XP has fallen to the failing mark (a multiplayer drive never fails on XP).
  bool Failed(bool multiplayer) const { return !multiplayer && xp_points <= kFailAtXp; }
};

}  // namespace game
