#include "game/demo/demo_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/label.h"
#include "game/bus/drive_controls.h"
#include "game/bus/input_controller.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/demo/bus_touch_log.h"
#include "game/demo/bus_view.h"
#include "game/demo/result_line.h"
#include "game/demo/road_sensing.h"
#include "game/gameplay/drive_view.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/route.h"
#include "game/names/layers.h"
#include "game/profile/level.h"
#include "game/traffic/semafor.h"
#include "game/traffic/semafor_part.h"

namespace game {

KB_COMPONENT(DemoDriver)

namespace {

constexpr float kLightMargin = 1.5f;    // metres between the bus's front and a light's zone
constexpr float kBarrierMargin = 2.0f;  // and a level crossing's stop collider
// A body this much wider than the bus that would touch another approach's light zone has the
// bus keep kKeepRight metres right of its path from kKeepRightBefore metres before.
constexpr float kKeepClearOf = 0.7f;
constexpr float kKeepRight = 0.4f;
constexpr float kKeepRightBefore = 12.0f;
constexpr float kObstacleGap = 5.0f;    // metres kept to the thing ahead
constexpr float kLookAhead = 160.0f;    // lights further on are not looked at yet
constexpr float kStopZoneNudge = 3.0f;  // metres to move on when no doors panel shows
constexpr float kMaxStopNudge = 9.0f;
constexpr float kAtRestSpeed = 0.25f;    // m/s
constexpr double kTapInterval = 0.5;     // seconds between taps on panels
constexpr double kNudgeAfter = 4.0;      // seconds at rest by a stop without its doors panel
constexpr double kStuckSeconds = 150.0;  // no progress along the route for this long: give up
constexpr double kDoorsTimeout = 90.0;
constexpr double kEndPanelTimeout = 15.0;
constexpr double kBlockedSeconds = 40.0;  // held by one obstacle this long: edge past it
// The lane ahead is swept from this far inside the bus's front, so that a car close in front
// is still met (a sweep does not report what it starts in), and this much wider than the
// bus's half width.
constexpr float kSweepFromInside = 1.0f;
constexpr float kSweepMargin = 0.5f;
// A moving car whose centre will come this much closer to the path than half a car's width
// beyond the bus's side, within a second and a half, is taken as in the lane; cars up to
// kCrossingLook metres beside the stretch swept are looked at.
constexpr float kCarHalfWidth = 1.2f;
constexpr float kCrossingLook = 15.0f;
// How far ahead of the nose, along the bus's own heading, is looked at: a second's drive and
// a few metres (no further, or a bus about to turn would stop for what stands straight on).
constexpr float kNoseLook = 3.0f;
constexpr float kNoseSeconds = 1.0f;
constexpr double kEdgePastSeconds = 8.0;
// Seconds between sweeps of the lane ahead (every fourth frame at 60 Hz). What a sweep found
// is at most three frames old: under a metre at town speed, well inside kObstacleGap.
constexpr double kSweepInterval = 0.06;

double Now() {
  return engine::Time::time();
}

// What may stand in the lane and move: every layer but the ground, the still scenery and the
// bus's own.
engine::LayerMask MovingThings(int busLayer) {
  engine::LayerMask still = engine::LayerBit(busLayer);
  for (const int l : {layers::kGround, layers::kTrees, layers::kStreetFurniture,
                      layers::kTallFurniture, layers::kBuildings})
    still |= engine::LayerBit(l);
  return engine::kDefaultRaycastLayers & ~still;
}

}  // namespace

void DemoDriver::Start() {
  startTime_ = Now();
  lastProgressTime_ = startTime_;
  phaseSince_ = startTime_;
}

void DemoDriver::OnDestroy() {
  if (tiltSet_) engine::Input::SetAccelerationOverride(std::nullopt);
}

InputController* DemoDriver::Button(bool InputController::*role) const {
  const auto gone = [](const engine::Ref<InputController>& b) { return !b; };
  if (buttons_.empty() || std::any_of(buttons_.begin(), buttons_.end(), gone)) {
    buttons_.clear();
    for (InputController* b : engine().FindObjectsOfType<InputController>(true))
      buttons_.emplace_back(b);
  }
  for (const engine::Ref<InputController>& b : buttons_)
    if ((*b).*role && b->isActiveAndEnabled()) return b.get();
  return nullptr;
}

bool DemoDriver::Tap(bool InputController::*role) {
  InputController* b = Button(role);
  if (!b) return false;
  b->OnPress(true);
  // The press may have hidden the button (or ended the scene's use of it); a finger still
  // lifts off it.
  b->OnPress(false);
  phaseSince_ = Now();
  return true;
}

bool DemoDriver::FindScene() {
  if (!drive_) {
    drive_ = engine().FindObjectOfType<DriveControls>();
    view_ = dynamic_cast<const DriveView*>(drive_.get());
  }
  if (!drive_ || !view_ || !drive_->Controller() || !drive_->Bus()) return false;
  if (path_) return true;
  if (Level::free_ride) {
    GiveUp("a free ride has no route to follow");
    return false;
  }
  // A room's map: the road from the spawn point the bus started at onto the room's route.
  const auto* gameplay = dynamic_cast<const MainGameplay*>(drive_.get());
  const std::string route = !Level::multiplayer
                                ? MainGameplay::GetRouteName()
                                : "mp_map" + std::to_string(Level::map) + "/spawn" +
                                      std::to_string(gameplay ? gameplay->spawn_id : 0);
  auto path = LoadRoutePath(route);
  if (!path || path->stops.empty()) {
    GiveUp(path ? "the road path of " + route + " has no stops" : "no road path for " + route);
    return false;
  }
  path_ = std::make_unique<RoutePath>(std::move(*path));
  pilot_ = std::make_unique<DemoPilot>(*path_);
  frontReach_ = FrontReach(*drive_->Controller());
  halfWidth_ = BodyOfBus(*drive_->Controller()).halfWidth;
  engine::Object& bus = drive_->Controller()->object();
  touches_ = bus.GetComponent<BusTouchLog>();
  if (!touches_) touches_ = &bus.AddComponent<BusTouchLog>();
  ScanRoad();
  engine::Log::Info("demo driver: following " + route + ", " + std::to_string(path_->stops.size()) +
                    " stops, " + std::to_string(lights_.size()) + " passes through light zones");
  return true;
}

void DemoDriver::ScanRoad() {
  const PathFollower& f = pilot_->follower();
  const BodyExtent body = BodyOfBus(*drive_->Controller());
  for (SemaforPart* head : engine().FindObjectsOfType<SemaforPart>()) {
    const auto* zone = head->object().GetComponent<engine::BoxCollider>();
    if (!zone || !zone->isTrigger()) continue;
    Semafor* junction = head->object().GetComponentInParent<Semafor>();
    for (const BoxSpan& span : BodySpansInBox(f, *zone, body)) {
      // Only passes in which the bus drives through the zone wait for its head. A corner of
      // the body clipping another approach's zone while the bus turns through the junction
      // is not helped by waiting: that head is red whenever the bus's own one is green.
      const auto through = PathEntersBox(f, *zone, std::max(0.0f, span.enter - 0.5f));
      if (!through || *through > span.leave) continue;
      lights_.push_back({head, junction, span.enter, span.leave});
    }
    BodyExtent wide = body;
    wide.halfWidth += kKeepClearOf;
    for (const BoxSpan& span : BodySpansInBox(f, *zone, wide)) {
      const auto through = PathEntersBox(f, *zone, std::max(0.0f, span.enter - 0.5f));
      if (through && *through <= span.leave) continue;
      keepRight_.push_back({span.enter - kKeepRightBefore, span.leave + 2.0f});
    }
  }
  for (engine::BoxCollider* box : engine().FindObjectsOfType<engine::BoxCollider>()) {
    if (!box->CompareTag("caleferata_stop") && !box->CompareTag("caleferata_go")) continue;
    if (const auto s = PathEntersBox(f, *box)) barriers_.push_back({box, *s});
  }
  std::sort(lights_.begin(), lights_.end(), [](auto& a, auto& b) { return a.s < b.s; });
  std::sort(barriers_.begin(), barriers_.end(), [](auto& a, auto& b) { return a.s < b.s; });
}

void DemoDriver::Update() {
  if (finished_) return;
  if (!FindScene()) return;
  const DriveView& view = *view_;
  if (view.Ended() && phase_ != Phase::EndOfRoute) {
    phase_ = Phase::EndOfRoute;
    phaseSince_ = Now();
    endTime_ = Now();
  }
  switch (phase_) {
    case Phase::EndOfRoute:
      EndStep();
      return;
    case Phase::Done:
      return;
    default:
      break;
  }
  NoteMistakes();
  AnswerPanels();
  if (view.AsksSteering() || view.ShowsTutorial() || MainGameplay::paused) {
    ReleaseAll();
    return;
  }
  StartEngineIfNeeded();
  if (phase_ == Phase::Driving)
    DriveStep();
  else
    StopStep();
}

void DemoDriver::NoteMistakes() {
  const int mistakes = view_->Tally().mistakes;
  if (mistakes <= mistakes_) return;
  mistakes_ = mistakes;
  // What the red message said, for whoever tunes the driver.
  std::string what = view_->LastMessage();
  for (char& c : what)
    if (c == '\n') c = ' ';
  const engine::Vec3 at = drive_->Controller()->transform().position();
  engine::Log::Debug("demo driver: mistake " + std::to_string(mistakes_) + " (" + what +
                     ") at s=" + std::to_string(pilot_->follower().s()) + " (" +
                     std::to_string(at.x) + ", " + std::to_string(at.z) + ")");
}

void DemoDriver::AnswerPanels() {
  if (Now() - phaseSince_ < kTapInterval && phaseSince_ > startTime_) return;
  // A player picks tilt steering and skips the tutorial pages.
  if (view_->AsksSteering())
    Tap(&InputController::options_tilt);
  else if (view_->ShowsTutorial())
    Tap(&InputController::tut_skip);
}

void DemoDriver::StartEngineIfNeeded() {
  // With automatic start the drive starts the engine half a second in; otherwise the player
  // presses the start button.
  if (!drive_->Started() || view_->EngineStarting() || drive_->Controller()->handbrakeValue <= 0)
    return;
  if (Now() - startTime_ < 1.5 || Now() - lastEngineTry_ < 3) return;
  lastEngineTry_ = Now();
  Tap(&InputController::start_engine);
}

float DemoDriver::SecondsTo(float to, float speed) const {
  const PilotTuning& t = pilot_->tuning();
  const PathFollower& f = pilot_->follower();
  const float s = f.s();
  // The slowest bend between here and there caps the speed all the way: a bus that has to
  // slow for the turn through the junction is no quicker through the zones around it.
  float cap2 = t.cruise * t.cruise;
  for (float x = s; x <= to; x += 2.0f) {
    const float k = f.CurvatureAt(x);
    if (k > 1e-4f)
      cap2 = std::min(cap2, std::max(t.minBendSpeed * t.minBendSpeed, t.lateralAccel / k));
  }
  const float cap = std::sqrt(cap2);
  const float a = 0.8f * t.throttleAccel;
  const float d = std::max(to - s, 0.0f);
  const float v = std::clamp(speed, 0.0f, cap);
  if (speed > cap) {
    // Slowing to the cap on the way: count the whole stretch at the cap.
    return d / cap;
  }
  // Speed up to the cap, then hold it.
  const float dUp = (cap * cap - v * v) / (2 * a);
  if (d <= dUp) return (std::sqrt(v * v + 2 * a * d) - v) / a;
  return (cap - v) / a + (d - dUp) / cap;
}

float DemoDriver::LightRestPoint(const Light& light, float speed) const {
  const SemaforPart* head = light.head.get();
  if (!head) return kNoRestPoint;
  const float s = pilot_->follower().s();
  const float line = light.s - kLightMargin;
  const float left = line - s;
  const PilotTuning& t = pilot_->tuning();
  const float v = std::max(speed, 0.0f);
  const float needed = left > 0.1f ? v * v / (2 * left) : std::numeric_limits<float>::infinity();
  if (!head->isOn) {
    // Red: stop before the line, unless it is too late to stop at all.
    return needed <= t.brakeDecel * 0.8f ? line : kNoRestPoint;
  }
  // Green or yellow: go when the body will be out of the zone before the light turns red
  // (a red head is judged on the bus leaving its zone); else stop when that is comfortable.
  const Semafor* junction = light.junction.get();
  float goLeft = std::numeric_limits<float>::infinity();
  bool freshGreen = false;
  if (const auto green = junction ? junction->GreenFor(*head) : std::nullopt) {
    // Whole seconds are counted, so up to a second more may have gone.
    goLeft = green->seconds_left - 1.0f;
    freshGreen = green->fresh;
  }
  // A bus waiting at the line goes on a fresh green whatever its length: no later green
  // would be any longer.
  if (freshGreen && left < 3.0f) return kNoRestPoint;
  if (SecondsTo(light.leave + 0.5f, v) < goLeft) return kNoRestPoint;
  return needed <= t.planDecel * 1.5f ? line : kNoRestPoint;
}

float DemoDriver::RestPoint(float speed) {
  const float s = pilot_->follower().s();
  float rest = kNoRestPoint;
  if (nextStop_ < static_cast<int>(path_->stops.size()))
    rest = path_->stops[nextStop_].path_s + stopNudge_;
  else if (Level::multiplayer)
    rest = path_->length();  // a room's route has no end panel: park at the end of the road
  // Lights and crossings whose zone the front has not yet reached, up to kLookAhead on.
  const float reached = s + frontReach_ - 0.5f;
  const auto passed = [reached](const auto& zone, float) { return zone.s < reached; };
  const auto lightPassed = [s](const Light& l, float) { return l.s < s + 0.5f; };
  for (auto l = std::lower_bound(lights_.begin(), lights_.end(), 0.0f, lightPassed);
       l != lights_.end() && l->s <= s + kLookAhead; ++l)
    rest = std::min(rest, LightRestPoint(*l, speed));
  for (auto b = std::lower_bound(barriers_.begin(), barriers_.end(), 0.0f, passed);
       b != barriers_.end() && b->s <= s + kLookAhead; ++b)
    if (b->zone && b->zone->CompareTag("caleferata_stop"))
      rest = std::min(rest, b->s - frontReach_ - kBarrierMargin);
  const double now = Now();
  if (now >= ignoreObstaclesUntil_) {
    if (const auto hit = ObstacleAhead(s, speed)) {
      rest = std::min(rest, hit->s - frontReach_ - kObstacleGap);
      if (obstacleSince_ < 0) obstacleSince_ = now;
      // A car of the traffic is waited for, however long: it moves on, or gives its place up.
      if (!hit->traffic && now - obstacleSince_ > kBlockedSeconds && speed < kAtRestSpeed) {
        engine::Log::Warning("demo driver: blocked for " + std::to_string(int(kBlockedSeconds)) +
                             " s by something that does not move; edging past it");
        ignoreObstaclesUntil_ = now + kEdgePastSeconds;
        obstacleSince_ = -1;
        lastSweep_ = -1;  // look afresh once the edging is over
      }
    } else {
      obstacleSince_ = -1;
    }
  }
  return rest;
}

std::optional<RoadObstacle> DemoDriver::ObstacleAhead(float s, float speed) {
  const double now = Now();
  if (lastSweep_ >= 0 && now >= lastSweep_ && now - lastSweep_ < kSweepInterval) return obstacleAt_;
  lastSweep_ = now;
  const float v = std::max(speed, 0.0f);
  const float from = s + frontReach_ - kSweepFromInside;
  const float to =
      s + frontReach_ + 0.3f + std::max(15.0f, v * v / (2 * pilot_->tuning().planDecel) + 12.0f);
  engine::Object& bus = drive_->Controller()->object();
  const PathFollower& f = pilot_->follower();
  const engine::LayerMask movers = MovingThings(bus.layer());
  obstacleAt_ =
      FirstObstacle(f, bus.transform().root(), movers, from, to, halfWidth_ + kSweepMargin);
  // A car about to cross the lane or cut into it counts where it will come in.
  const float mid = 0.5f * (from + to);
  const auto crossing =
      CrossingAhead(f, bus.transform().root(), movers, from, to, halfWidth_ + kCarHalfWidth,
                    f.PointAt(mid), 0.5f * (to - from) + kCrossingLook);
  if (crossing && (!obstacleAt_ || crossing->s < obstacleAt_->s)) obstacleAt_ = crossing;
  // Right in front of the nose, which swings out of the lane in a turn.
  if (const auto nose = NoseObstacle(bus.transform(), frontReach_, halfWidth_,
                                     kNoseLook + v * kNoseSeconds, movers)) {
    const float at = s + frontReach_ + nose->s;
    if (!obstacleAt_ || at < obstacleAt_->s) obstacleAt_ = RoadObstacle{at, nose->traffic};
  }
  return obstacleAt_;
}

void DemoDriver::DriveStep() {
  VehicleController& vc = *drive_->Controller();
  const Vehicle& bus = *drive_->Bus();
  const PilotView view = ViewOfBus(vc, engine::Time::deltaTime());
  pilot_->follower().Track(view.position);
  const float here = pilot_->follower().s();
  const bool keepRight =
      std::any_of(keepRight_.begin(), keepRight_.end(),
                  [here](const BoxSpan& b) { return here >= b.enter && here <= b.leave; });
  pilot_->SetKeepRight(keepRight ? kKeepRight : 0.0f);
  const float rest = RestPoint(view.speed);
  const PilotCommand cmd = pilot_->Drive(view, rest);
  const float s = pilot_->follower().s();
  const double now = Now();
  if (s > bestS_ + 1.0f) {
    bestS_ = s;
    lastProgressTime_ = now;
  }
  const bool parked = Level::multiplayer && nextStop_ >= static_cast<int>(path_->stops.size());
  if (now - lastProgressTime_ > kStuckSeconds && !parked) {
    GiveUp("no progress along the route for " + std::to_string(int(kStuckSeconds)) + " s at " +
           std::to_string(int(s)) + " m");
    return;
  }
  const bool atRest = std::fabs(view.speed) < kAtRestSpeed;
  if (nextStop_ < static_cast<int>(path_->stops.size())) {
    const float stopAt = path_->stops[nextStop_].path_s + stopNudge_;
    if (bus.entered_bus_stop && view_->OffersDoorsButton() && atRest && s > stopAt - 12.0f) {
      // In the zone and at rest: feet off the pedals and open the doors.
      ApplyPedals(false, false);
      ApplySteer(0);
      if (Tap(&InputController::bus_doors)) {
        engine::Log::Debug("demo driver: doors opened at stop " + std::to_string(nextStop_) +
                           (bus.bus_doors_opened ? "" : " (the bus did not open them)"));
        phase_ = Phase::DoorsOpen;
        return;
      }
    }
    if (atRest && rest == stopAt && s > stopAt - 1.0f) {
      // Resting at the stop with no doors panel: the zone is a little further on.
      if (now - phaseSince_ > kNudgeAfter) {
        stopNudge_ += kStopZoneNudge;
        phaseSince_ = now;
        if (stopNudge_ > kMaxStopNudge) {
          engine::Log::Warning("demo driver: no doors panel at stop " + std::to_string(nextStop_) +
                               "; driving on");
          ++nextStop_;
          stopNudge_ = 0;
        }
      }
    } else {
      phaseSince_ = now;
    }
  }
  if (now - lastTrace_ >= 2.0) {
    lastTrace_ = now;
    const engine::Vec3 p = view.position;
    engine::Log::Debug("demo driver: s=" + std::to_string(s) +
                       " off=" + std::to_string(pilot_->follower().lateral()) + " v=" +
                       std::to_string(view.speed) + " target=" + std::to_string(cmd.targetSpeed) +
                       " rest=" + std::to_string(rest) + " at (" + std::to_string(p.x) + ", " +
                       std::to_string(p.y) + ", " + std::to_string(p.z) + ")" +
                       (touches_ && touches_->lastTime() >= 0
                            ? " last touched " + touches_->lastName() + " " +
                                  std::to_string(int(now - touches_->lastTime())) + " s ago"
                            : std::string()));
  }
  ApplyPedals(cmd.gas, cmd.brake);
  ApplySteer(cmd.steer);
}

void DemoDriver::StopStep() {
  const Vehicle& bus = *drive_->Bus();
  const double now = Now();
  ApplySteer(0);
  if (phase_ == Phase::DoorsOpen) {
    if (!bus.bus_doors_opened && now - phaseSince_ > 3.0) {
      // The tap did not open them (the bus had left the zone): drive to the stop again.
      phase_ = Phase::Driving;
      phaseSince_ = now;
      return;
    }
    // The doors panel comes back once the boarding passengers have sat down.
    if (bus.bus_doors_opened && view_->OffersDoorsButton() && now - phaseSince_ > kTapInterval &&
        Tap(&InputController::bus_doors)) {
      phase_ = Phase::DoorsClosing;
      return;
    }
  } else if (!bus.bus_doors_opened && !bus.closedoors) {
    // The bus has left the stop: on to the next one.
    ++nextStop_;
    stopNudge_ = 0;
    phase_ = Phase::Driving;
    phaseSince_ = now;
    lastProgressTime_ = now;
    return;
  }
  if (now - phaseSince_ > kDoorsTimeout)
    GiveUp("the doors at stop " + std::to_string(nextStop_) + " did not finish in " +
           std::to_string(int(kDoorsTimeout)) + " s");
}

void DemoDriver::EndStep() {
  const DriveView& view = *view_;
  ReleaseAll();
  const bool panel = view.EndButtonsShown();
  const bool late = Now() - phaseSince_ > kEndPanelTimeout && view.EndPanelShown();
  if (!panel && !late) return;
  title_ = view.EndTitle();
  endTime_ = Now();
  finished_ = true;
  phase_ = Phase::Done;
  engine::Log::Info(ResultLine());
}

void DemoDriver::ApplyPedals(bool gas, bool brake) {
  // A pedal button can only be pressed while it is shown; one that was hidden under a held
  // finger counts as let go (the drive itself zeroes the pedal when it hides them).
  if (gas != gasHeld_) {
    if (InputController* b = Button(&InputController::accelerate)) b->OnPress(gas);
    gasHeld_ = gas && Button(&InputController::accelerate);
  }
  if (brake != brakeHeld_) {
    if (InputController* b = Button(&InputController::brake)) b->OnPress(brake);
    brakeHeld_ = brake && Button(&InputController::brake);
  }
}

void DemoDriver::ApplySteer(float steer) {
  const VehicleController& vc = *drive_->Controller();
  if (vc.drivingMode == 0) {
    // Tilt: the device's sideways acceleration, scaled by the player's sensitivity.
    const float sensitivity = std::max(0.1f, vc.steerSensitivity);
    engine::Input::SetAccelerationOverride(engine::Vec3(steer / sensitivity, 0, -1));
    tiltSet_ = true;
    return;
  }
  // Steering buttons: hold one side while the demand is clearly to that side.
  const int want = steer < -0.08f ? -1 : steer > 0.08f ? 1 : 0;
  if (want == steerHeld_) return;
  if (steerHeld_ != 0) {
    if (InputController* b =
            Button(steerHeld_ < 0 ? &InputController::steer_left : &InputController::steer_right))
      b->OnPress(false);
  }
  steerHeld_ = 0;
  if (want != 0) {
    if (InputController* b =
            Button(want < 0 ? &InputController::steer_left : &InputController::steer_right)) {
      b->OnPress(true);
      steerHeld_ = want;
    }
  }
}

void DemoDriver::ReleaseAll() {
  ApplyPedals(false, false);
  if (drive_ && drive_->Controller()) ApplySteer(0);
}

void DemoDriver::GiveUp(const std::string& why) {
  engine::Log::Error("demo driver: gave up: " + why);
  gaveUp_ = why;
  title_ = "GAVE UP";
  if (drive_ && drive_->Controller()) ReleaseAll();
  finished_ = true;
  phase_ = Phase::Done;
  endTime_ = Now();
}

std::string DemoDriver::ResultLine() const {
  const int stops = path_ ? static_cast<int>(path_->stops.size()) : 0;
  return game::ResultLine(drive_ ? view_ : nullptr, title_, stops,
                          (finished_ ? endTime_ : Now()) - startTime_);
}

}  // namespace game
