#pragma once
// A railway level crossing: two stop colliders across the road, two barrier arms and a train
// waiting out of sight, all children or scene objects set in the map data. It runs once per
// drive. The bus's approach (Initiate) closes the road for traffic, lowers the barriers and
// sends the train; when the train reaches the crossing's own trigger (a trigger collider on
// this object, on the track past the road) the barriers rise and, once up, the road opens;
// when the train leaves that trigger it is removed.
//
// The train runs on the trains' layer, which the crossing sets to meet nothing but the ground
// layer (its zones, this crossing's trigger among them), the buses and other trains.
#include <optional>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/bus/level_crossing.h"

namespace game {

class CaleFerata : public LevelCrossing {
 public:
  // The stop triggers across the road (objects carrying a trigger Collider); their tag tells
  // traffic whether to wait.
  engine::Ref<engine::Object> dont_cross0;
  engine::Ref<engine::Object> dont_cross1;
  // The barrier arms; they swing about their local z axis, 0 degrees down, about 85 up.
  engine::Ref<engine::Object> bariera0;
  engine::Ref<engine::Object> bariera1;
  engine::Ref<engine::Object> train;  // a rigid body whose up axis points along the track

  // Run-time state; not read from data.
  bool already_done = false;  // the sequence has started; it never starts again
  bool close_barriers = false;
  bool open_barriers = false;
  bool train_go = false;
  bool traffic_go = true;  // cars may cross; true until the sequence starts

  // The bus's approach: closes the road, starts the lowering and sends the train. Only the
  // first call does anything.
  void Initiate() override;

  void Awake() override;
  void Start() override;
  // The barriers' laws and the train's push, after every frame's updates; nothing moves
  // while the drive is paused.
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("dont_cross0", &CaleFerata::dont_cross0);
    f.Field("dont_cross1", &CaleFerata::dont_cross1);
    f.Field("bariera0", &CaleFerata::bariera0);
    f.Field("bariera1", &CaleFerata::bariera1);
    f.Field("train", &CaleFerata::train);
  }

 private:
  void TagStopColliders(const char* tag);
  void LowerBarriers(float dt);
  void RaiseBarriers();
  void PushTrain();
  // bariera1's local z angle (0..360), the one the laws test; none without that arm.
  std::optional<float> TestedAngle() const;
};

}  // namespace game
