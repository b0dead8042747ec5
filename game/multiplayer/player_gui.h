#pragma once
// One row of the players panel of a multiplayer drive: a participant's display name and XP.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"

namespace game {

class PlayerGUI : public engine::Component {
 public:
  engine::Ref<engine::UiLabel> name;
  engine::Ref<engine::UiLabel> xps;

  // Shows the row with these texts, or hides it.
  void Show(const std::string& player, const std::string& xp);
  void Hide();

  template <class F>
  static void Reflect(F& f) {
    f.Field("name", &PlayerGUI::name);
    f.Field("xps", &PlayerGUI::xps);
  }
};

}  // namespace game
