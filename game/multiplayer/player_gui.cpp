#include "game/multiplayer/player_gui.h"

#include "engine/core/object.h"

namespace game {

KB_COMPONENT(PlayerGUI)

void PlayerGUI::Show(const std::string& player, const std::string& xp) {
  object().SetActive(true);
  if (engine::UiLabel* l = name.get()) l->text = player;
  if (engine::UiLabel* l = xps.get()) l->text = xp;
}

void PlayerGUI::Hide() {
  object().SetActive(false);
}

}  // namespace game
