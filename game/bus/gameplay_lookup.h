#pragma once
// The drive of the running scene, for the driver's controls whose data leaves their `main`
// unset: the object named "Main" first, else any drive there is.
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/bus/drive_controls.h"

namespace game {

inline DriveControls* FindSceneGameplay() {
  if (const engine::Object* holder = engine::Object::Find("Main"))
    if (DriveControls* found = holder->GetComponent<DriveControls>()) return found;
  return engine::FindObjectOfType<DriveControls>();
}

}  // namespace game
