#pragma once
// The gameplay controller of the running scene, for the driver's controls whose data leaves
// their `main` unset: the object named "Main" first, else any MainGameplay there is.
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/gameplay/main_gameplay.h"

namespace game {

inline MainGameplay* FindSceneGameplay() {
  if (const engine::Object* holder = engine::Object::Find("Main"))
    if (MainGameplay* found = holder->GetComponent<MainGameplay>()) return found;
  return engine::FindObjectOfType<MainGameplay>();
}

}  // namespace game
