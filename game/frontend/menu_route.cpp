#include "game/frontend/menu_route.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/frontend/main_menu.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(MenuRoute)

namespace {

void Badge(const engine::Ref<engine::Object>& o, bool shown) {
  if (engine::Object* obj = o.get()) obj->SetActive(shown);
}

}  // namespace

void MenuRoute::Start() {
  const int s = Level::GetRoutesInfo(map_id, route_id);
  if (s < 0 || s > 2) {
    can_play = false;  // an unknown state keeps the scene's badges
    return;
  }
  Badge(locked, s == 0);
  Badge(unlocked, s == 1);
  Badge(done, s == 2);
  can_play = s != 0;
}

void MenuRoute::OnClick() {
  if (!can_play) return;
  // The route starts on its own map, whatever an earlier button wrote into the drive's map.
  Level::map = map_id;
  Level::route = route_id;
  if (MainMenu* menu = mainMenu.get())
    menu->StartGame();
  else
    engine::Log::Error("MenuRoute on '" + object().name() + "': no main menu to start the drive");
}

}  // namespace game
