#pragma once
// The game's own driver, for the attract mode, the end-to-end tests and the benchmarks. It
// sits in the driver's seat of a gameplay scene and drives through the same on-screen
// buttons a player presses: it follows the route's road path, keeps a safe speed in curves,
// stops at red lights, brakes for obstacles, comes to rest in each stop zone, works the
// doors, answers the driving-mode panel, skips the tutorial and waits for the end panel.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/demo/demo_pilot.h"
#include "game/demo/road_sensing.h"
#include "game/guidance/route_path.h"

namespace engine {
class BoxCollider;
}

namespace game {

class BusTouchLog;
class InputController;
class DriveControls;
class DriveView;
class Semafor;
class SemaforPart;

class DemoDriver : public engine::Component {
 public:
  // The drive is over and the end panel is up (or the driver gave up; see result()).
  bool finished() const { return finished_; }
  // "result: TITLE xp=N stops=A/B on_time=C mistakes=D passengers=E distance_km=F game_s=G"
  std::string ResultLine() const;

  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F&) {}

 private:
  enum class Phase { Driving, DoorsOpen, DoorsClosing, EndOfRoute, Done };

  // One pass of the bus's body through a traffic-light head's zone: the head, and the
  // stretch of the path (the bus's s) from the body's first touch of the zone to its leaving
  // it. A level-crossing stop collider on the path, and where the path runs into it.
  struct Light {
    engine::Ref<SemaforPart> head;
    engine::Ref<Semafor> junction;  // the head's junction, found once
    float s = 0;
    float leave = 0;
  };
  struct Barrier {
    engine::Ref<engine::BoxCollider> zone;
    float s = 0;
  };

  void OnDestroy() override;

  bool FindScene();
  void ScanRoad();
  void NoteMistakes();
  void AnswerPanels();
  void StartEngineIfNeeded();
  void DriveStep();
  void StopStep();
  void EndStep();
  float RestPoint(float speed);
  std::optional<RoadObstacle> ObstacleAhead(float s, float speed);
  float LightRestPoint(const Light& light, float speed) const;
  // Seconds the bus needs from s to reach `to`, speeding up from `speed` to what the bends allow.
  float SecondsTo(float to, float speed) const;
  void ApplyPedals(bool gas, bool brake);
  void ApplySteer(float steer);
  void ReleaseAll();
  void GiveUp(const std::string& why);

  InputController* Button(bool InputController::*role) const;
  // Every button of the scene, shown or not, found once: the scene makes its buttons when it
  // loads, and scanning all components for each press cost a noticeable share of a frame.
  mutable std::vector<engine::Ref<InputController>> buttons_;
  // A tap: press and release, as a finger does; only on a button that is shown.
  bool Tap(bool InputController::*role);

  // The drive, read through its view; view_ lives as long as drive_ does.
  engine::Ref<DriveControls> drive_;
  const DriveView* view_ = nullptr;
  engine::Ref<BusTouchLog> touches_;
  std::unique_ptr<RoutePath> path_;
  std::unique_ptr<DemoPilot> pilot_;
  std::vector<Light> lights_;
  // Stretches of the path (the bus's s) where the body runs close by another approach's
  // light zone, as after a turn out of a junction: there the bus keeps a little right.
  std::vector<BoxSpan> keepRight_;
  std::vector<Barrier> barriers_;
  Phase phase_ = Phase::Driving;
  int mistakes_ = 0;       // red messages seen so far
  int nextStop_ = 0;       // index into the path's stops of the stop being driven to
  float stopNudge_ = 0;    // metres the rest point was moved on when no doors panel showed
  double phaseSince_ = 0;  // clock time the present phase or wait began
  double startTime_ = 0;
  double endTime_ = 0;
  double lastProgressTime_ = 0;
  double lastEngineTry_ = -10;
  double obstacleSince_ = -1;
  double lastTrace_ = -10;
  double ignoreObstaclesUntil_ = -1;
  // The last sweep of the lane ahead and what it found (s along the path), kept for a few
  // frames: sphere casts are the dearest part of a driving step.
  double lastSweep_ = -1;
  std::optional<RoadObstacle> obstacleAt_;
  float bestS_ = 0;
  float frontReach_ = 6;
  float halfWidth_ = 1.3f;
  bool gasHeld_ = false, brakeHeld_ = false;
  int steerHeld_ = 0;  // buttons steering: -1 left, 1 right
  bool tiltSet_ = false;
  bool finished_ = false;
  std::string title_;
  std::string gaveUp_;
};

}  // namespace game
