#include "game/bus/door.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace game {

KB_COMPONENT(Door)

namespace {

// Moves `from` toward `to` (degrees) the shortest way round by the fraction t.
float LerpAngle(float from, float to, float t) {
  float delta = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  if (delta < -180) delta += 360;
  return from + delta * t;
}

}  // namespace

void Door::LateUpdate() {
  const bool left = open_degrees == -90;
  if (dir == 0 || (!left && open_degrees != 90)) return;
  const float t = engine::Clamp01(engine::Time::deltaTime());
  if (t <= 0) return;  // the clock stands still: so does the door

  engine::Transform& tr = transform();
  const float target = dir == 1 ? open_degrees : 0;
  const float next = LerpAngle(tr.localEulerAngles().y, target, t);
  tr.SetLocalEulerAngles({0, next, 0});
  const float yaw = engine::WrapDegrees(next);  // as read back: 0..360

  const auto snap = [&](float to, bool open) {
    tr.SetLocalEulerAngles({0, to, 0});
    dir = 0;
    doors_open = open;
  };
  if (dir == 1) {
    if (left ? yaw <= 271 : yaw >= 89) snap(open_degrees, true);
  } else {
    // Not open any more while still 10 degrees from shut: the bus may leave then.
    if (left ? yaw >= 350 : yaw <= 10) doors_open = false;
    if (left ? yaw >= 359 : yaw <= 1) snap(0, false);
  }
}

}  // namespace game
