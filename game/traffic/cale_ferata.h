#pragma once
// A railway level crossing: two stop colliders across the road, two barrier arms and a train
// waiting out of sight, all children or scene objects set in the map data.
//
// Behaviour (closing the road, the barriers, sending the train) comes with its own work.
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

  // The bus's approach. The sequence itself comes with the crossing's own work; until then
  // the call is made and does nothing.
  void Initiate() override {}

  template <class F>
  static void Reflect(F& f) {
    f.Field("dont_cross0", &CaleFerata::dont_cross0);
    f.Field("dont_cross1", &CaleFerata::dont_cross1);
    f.Field("bariera0", &CaleFerata::bariera0);
    f.Field("bariera1", &CaleFerata::bariera1);
    f.Field("train", &CaleFerata::train);
  }
};

}  // namespace game
