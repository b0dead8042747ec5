/*
 * Steps through the career maps: NextMap and PrevMap work out a wrapped index, and Show swaps the
 * active element and records the index in Level.
 */
#include "game/frontend/map_chooser.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(MapChooser)

void MapChooser::Show(int next) {
  if (engine::Object* o = maps[currMap].get()) o->SetActive(false);
  currMap = next;
  if (engine::Object* o = maps[currMap].get()) o->SetActive(true);
  Level::map = currMap;
}

void MapChooser::NextMap() {
  const int n = static_cast<int>(maps.size());
  if (n == 0) {
    engine::Log::Error("MapChooser on '" + object().name() + "': no maps to step through");
    return;
  }
  Show((currMap + 1) % n);
}

void MapChooser::PrevMap() {
  const int n = static_cast<int>(maps.size());
  if (n == 0) {
    engine::Log::Error("MapChooser on '" + object().name() + "': no maps to step through");
    return;
  }
  // The remainder of -1 is negative, so n is added: with 5 maps, 0 gives -1, then 4.
  Show((n + (currMap - 1) % n) % n);
}

}  // namespace game
