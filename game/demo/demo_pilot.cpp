#include "game/demo/demo_pilot.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float kBendStep = 2.0f;        // metres between bend samples ahead
constexpr float kMaxLookAhead = 140.0f;  // enough to slow from cruise for any bend

// Presses a pedal for the fraction `duty` of frames, carrying the remainder over.
bool Pulse(float duty, float& remainder) {
  if (duty <= 0) {
    remainder = 0;
    return false;
  }
  remainder += std::min(duty, 1.0f);
  if (remainder >= 1.0f) {
    remainder -= 1.0f;
    return true;
  }
  return false;
}

}  // namespace

float DemoPilot::PlannedSpeed(float s, float restAt) const {
  const PilotTuning& t = tuning_;
  // Worked in squared speeds: one root at the end rather than two for every bend sample.
  float v2 = t.cruise * t.cruise;
  const float slowest2 = t.minBendSpeed * t.minBendSpeed;
  const float horizon = std::min(kMaxLookAhead, follower_.length() - s);
  for (float d = 0; d <= horizon; d += kBendStep) {
    const float k = follower_.CurvatureAt(s + d);
    if (k < 1e-4f) continue;
    const float bend2 = std::max(slowest2, t.lateralAccel / k);
    v2 = std::min(v2, bend2 + 2 * t.planDecel * d);
  }
  if (restAt != kNoRestPoint) {
    const float left = std::max(0.0f, restAt - s - t.restTolerance * 0.5f);
    v2 = std::min(v2, 2 * t.planDecel * left);
  }
  return std::sqrt(std::max(v2, 0.0f));
}

float DemoPilot::Steer(const PilotView& view) {
  const float ahead = std::clamp(4.0f + 0.7f * std::fabs(view.speed), 7.0f, 18.0f);
  const engine::Vec3 fwd = glm::normalize(Flat(view.forward) + engine::Vec3(0, 0, 1e-6f));
  const engine::Vec3 right{fwd.z, 0, -fwd.x};
  const engine::Vec3 along = follower_.DirectionAt(follower_.s());
  const auto sOf = [&](const engine::Vec3& p) {
    return follower_.s() + glm::dot(Flat(p - view.position), along);
  };
  const auto target = [&](float s) {
    if (keepRight_ == 0) return follower_.PointAt(s);
    const engine::Vec3 d = follower_.DirectionAt(s);
    return follower_.PointAt(s) + engine::Vec3(d.z, 0, -d.x) * keepRight_;
  };
  const auto angleTo = [&](const engine::Vec3& from, float s) {
    const engine::Vec3 to = Flat(target(s) - from);
    return std::atan2(glm::dot(to, right), glm::dot(to, fwd));
  };
  // Rear-axle pursuit: the arc through the rear axle to a point `ahead` of it on the path.
  // The body then runs outside the bend, so the kerb on the inside of a right turn is safe,
  // and the short rear overhang barely swings.
  const float rearS = sOf(view.rearAxle);
  const engine::Vec3 toRear = Flat(target(rearS + ahead) - view.rearAxle);
  const float rearWheel =
      std::atan(2 * view.wheelbase * std::sin(angleTo(view.rearAxle, rearS + ahead)) /
                std::max(1.0f, glm::length(toRear)));
  // Front-axle pursuit: the front wheels point at a point `ahead` of the front axle. The
  // long front overhang then stays in the lane, and the rear cuts the inside of the bend.
  const engine::Vec3 frontAxle = view.rearAxle + fwd * view.wheelbase;
  const float frontS = sOf(frontAxle);
  const float frontWheel = angleTo(frontAxle, frontS + ahead);
  // In a left turn the inside is the open junction and the outside is the pavement, where
  // the front corner would swing onto the lamp posts: there the front axle leads. Elsewhere
  // (straights, right turns round a kerb corner) the rear axle does.
  const float turn = follower_.TurnBetween(rearS - 4.0f, frontS + ahead + 4.0f);
  const float want = std::clamp(-turn / 0.6f, 0.0f, 1.0f);
  const float rate = 1.2f * view.dt;
  frontLead_ += std::clamp(want - frontLead_, -rate, rate);
  const float wheel = rearWheel + (frontWheel - rearWheel) * frontLead_;
  const float full = glm::radians(std::max(1.0f, view.maxSteerDegrees));
  return std::clamp(wheel / full, -1.0f, 1.0f);
}

void DemoPilot::Pedals(const PilotView& view, float demand, bool urgent, PilotCommand& out) {
  const PilotTuning& t = tuning_;
  // A little throttle holds the speed against drag and engine braking; a small slowing
  // demand is met by lifting off alone.
  const float gasDuty =
      demand > -0.15f ? std::clamp(0.2f + demand / t.throttleAccel, 0.0f, 1.0f) : 0;
  float brakeDuty = demand < -0.35f ? std::clamp(-demand / t.brakeDecel, 0.0f, 1.0f) : 0;
  if (brakeDuty > 0 && meter_ > t.brakeMeterLimit && !urgent) brakeDuty = 0;
  out.gas = Pulse(gasDuty, gasRemainder_);
  out.brake = Pulse(brakeDuty, brakeRemainder_);
  if (out.brake) out.gas = false;
  StepMeter(out.brake, view.speed, view.dt);
}

void DemoPilot::StepMeter(bool brake, float speed, float dt) {
  // The meter rises while the brake is held above 1 km/h and falls otherwise.
  if (brake && std::fabs(speed) * 3.6f > 1)
    meter_ += (1 - meter_) * std::min(1.0f, 0.75f * dt);
  else
    meter_ -= meter_ * std::min(1.0f, 2.5f * dt);
}

PilotCommand DemoPilot::Drive(const PilotView& view, float restAt) {
  const PilotTuning& t = tuning_;
  follower_.Track(view.position);
  PilotCommand out;
  out.steer = Steer(view);
  const float s = follower_.s();
  const float v = view.speed;
  if (restAt != kNoRestPoint && restAt - s < t.restTolerance) {
    // At (or past) the rest point: stand on the brake.
    out.brake = true;
    out.targetSpeed = 0;
    gasRemainder_ = 0;
    StepMeter(true, v, view.dt);
    return out;
  }
  const float target = PlannedSpeed(s, restAt);
  out.targetSpeed = target;
  // Feed forward the slope of the plan, so that following it needs no lag.
  const float probe = std::max(1.0f, v * 0.5f);
  const float slope = (PlannedSpeed(s + probe, restAt) - target) / probe * std::max(v, 0.0f);
  const float demand = t.speedGain * (target - v) + std::min(slope, 0.0f);
  bool urgent = false;
  if (restAt != kNoRestPoint && v > 0) {
    const float left = std::max(0.05f, restAt - s);
    urgent = v * v / (2 * left) > t.urgentDecel;
  }
  Pedals(view, urgent ? -t.brakeDecel : demand, urgent, out);
  return out;
}

}  // namespace game
