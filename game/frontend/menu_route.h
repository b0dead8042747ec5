#pragma once
// One route's button in a map's route list: shows whether the route is locked, playable or
// done, and starts its drive when it may be played.
#include <cstdint>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/ui/ui_events.h"

namespace game {

class MainMenu;

class MenuRoute : public engine::Component, public engine::UiEventHandler {
 public:
  engine::Ref<engine::Object> locked;
  engine::Ref<engine::Object> unlocked;
  engine::Ref<engine::Object> done;
  std::int32_t map_id = 0;
  std::int32_t route_id = 0;
  bool can_play = false;
  engine::Ref<MainMenu> mainMenu;

  void Start() override;
  void OnClick() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("locked", &MenuRoute::locked);
    f.Field("unlocked", &MenuRoute::unlocked);
    f.Field("done", &MenuRoute::done);
    f.Field("map_id", &MenuRoute::map_id);
    f.Field("route_id", &MenuRoute::route_id);
    f.Field("mainMenu", &MenuRoute::mainMenu);
  }
};

}  // namespace game
