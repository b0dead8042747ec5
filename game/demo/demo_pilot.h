#pragma once
// The driving brain of the demo driver, free of buttons and scenes: from the bus's pose and
// speed and a point to come to rest at, it decides the steering (pure pursuit of a point
// ahead on the road path) and whether the accelerator and the brake are held this frame.
// The pedals are on/off buttons, so partial throttle and brake are pulses: each pedal's
// demand (0..1) is turned into presses by a running remainder, frame by frame.
//
// Speed plan: the cruising speed, lowered ahead of every bend so that the sideways
// acceleration stays comfortable, and ahead of the rest point so that the bus comes to a
// stop there braking gently. The brake is also kept off while a model of the HUD's brake
// meter nears the hard-brake mark, unless the distance left leaves no choice.
#include <limits>

#include "engine/core/math.h"
#include "game/demo/path_follower.h"

namespace game {

struct PilotTuning {
  float cruise = 12.5f;          // m/s (45 km/h)
  float lateralAccel = 1.5f;     // m/s² allowed in bends
  float minBendSpeed = 3.5f;     // m/s: the tightest corner is still taken at walking pace
  float planDecel = 1.2f;        // m/s² planned for stops
  float throttleAccel = 1.0f;    // m/s² with the accelerator held (low gears)
  float brakeDecel = 4.0f;       // m/s² with the brake held
  float speedGain = 0.8f;        // 1/s, from speed error to acceleration demand
  float restTolerance = 0.4f;    // m: closer than this to the rest point, hold the brake
  float brakeMeterLimit = 0.6f;  // keep the HUD's brake meter below the hard-brake mark (0.75)
  float urgentDecel = 2.5f;      // m/s²: above this the brake is used whatever the meter says
};

// What the pilot sees of the bus each frame.
struct PilotView {
  engine::Vec3 position{0, 0, 0};  // the reference point that comes to rest at rest points
  engine::Vec3 forward{0, 0, 1};
  engine::Vec3 rearAxle{0, 0, 0};  // steering pivot
  float wheelbase = 5.9f;          // metres between the axles
  float maxSteerDegrees = 40;      // wheel angle at full steer
  float speed = 0;                 // m/s along forward
  float dt = 1.0f / 60;
};

struct PilotCommand {
  bool gas = false;
  bool brake = false;
  float steer = 0;  // -1 full left .. 1 full right
  float targetSpeed = 0;
};

inline constexpr float kNoRestPoint = std::numeric_limits<float>::infinity();

class DemoPilot {
 public:
  explicit DemoPilot(const RoutePath& path, PilotTuning tuning = {})
      : follower_(path), tuning_(tuning) {}

  // One frame of driving; restAt is the distance along the path (s) at which the bus's
  // reference point must come to rest, or kNoRestPoint.
  PilotCommand Drive(const PilotView& view, float restAt);

  // The speed the plan allows at distance s along the path, with a rest point at restAt.
  float PlannedSpeed(float s, float restAt) const;

  // Metres right of the path to steer for (0: on it), until set again.
  void SetKeepRight(float metres) { keepRight_ = metres; }

  const PathFollower& follower() const { return follower_; }
  PathFollower& follower() { return follower_; }
  const PilotTuning& tuning() const { return tuning_; }
  float brakeMeter() const { return meter_; }

 private:
  float Steer(const PilotView& view);
  void Pedals(const PilotView& view, float demand, bool urgent, PilotCommand& out);
  void StepMeter(bool brake, float speed, float dt);

  PathFollower follower_;
  PilotTuning tuning_;
  float gasRemainder_ = 0, brakeRemainder_ = 0;
  float meter_ = 0;      // the HUD's brake meter, modelled by the same law
  float frontLead_ = 0;  // 0: the rear axle tracks the path, 1: the front axle does
  float keepRight_ = 0;
};

}  // namespace game
