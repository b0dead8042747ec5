#pragma once
// A level crossing built in code: a road along z through x = 0, a straight track along x at
// `track_z`, the crossing object with its trigger on the track past the road, two barrier
// arms up at 88 degrees, the two stop colliders and a start trigger on the road before the
// rails, and a train waiting up the track (its up axis along +x, towards the road).
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "game/traffic/cale_ferata.h"

namespace crossingtest {

using engine::Object;
using engine::Vec3;

struct CrossingScene {
  // The train's centre waits `train_x` along the track; it is `train_length` long.
  CrossingScene(engine::Engine& engine, float track_z, float train_x, float train_length = 20);

  float ArmAngle(int arm) const;  // local z, degrees, as the engine reads it back
  engine::RigidBody* TrainBody() const;

  Object* crossing_object = nullptr;
  game::CaleFerata* crossing = nullptr;
  Object* arm0 = nullptr;
  Object* arm1 = nullptr;
  Object* stop0 = nullptr;
  Object* stop1 = nullptr;
  Object* start = nullptr;
  engine::Ref<Object> train;                 // null once the crossing has removed it
  float trigger_from = 30, trigger_to = 60;  // x along the track
};

}  // namespace crossingtest
