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
  float v = t.cruise;
  const float horizon = std::min(kMaxLookAhead, follower_.length() - s);
  for (float d = 0; d <= horizon; d += kBendStep) {
    const float k = follower_.CurvatureAt(s + d);
    if (k < 1e-4f) continue;
    const float bend = std::max(t.minBendSpeed, std::sqrt(t.lateralAccel / k));
    v = std::min(v, std::sqrt(bend * bend + 2 * t.planDecel * d));
  }
  if (restAt != kNoRestPoint) {
    const float left = std::max(0.0f, restAt - s - t.restTolerance * 0.5f);
    v = std::min(v, std::sqrt(2 * t.planDecel * left));
  }
  return v;
}

float DemoPilot::Steer(const PilotView& view) const {
  const float ahead = std::clamp(4.0f + 0.7f * std::fabs(view.speed), 7.0f, 18.0f);
  // The rear axle's own place on the path, then a point `ahead` beyond it.
  const float rearS = follower_.s() + glm::dot(Flat(view.rearAxle - view.position),
                                               follower_.DirectionAt(follower_.s()));
  const engine::Vec3 target = follower_.PointAt(rearS + ahead);
  const engine::Vec3 to = Flat(target - view.rearAxle);
  const engine::Vec3 fwd = glm::normalize(Flat(view.forward) + engine::Vec3(0, 0, 1e-6f));
  const engine::Vec3 right{fwd.z, 0, -fwd.x};
  const float alpha = std::atan2(glm::dot(to, right), glm::dot(to, fwd));
  const float dist = std::max(1.0f, glm::length(to));
  const float wheel = std::atan(2 * view.wheelbase * std::sin(alpha) / dist);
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
