#pragma once
// The menu's privacy button: opens the maker's privacy-policy page of the settings.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/ui/ui_events.h"

namespace game {

class PrivacyPolicy : public engine::Component, public engine::UiEventHandler {
 public:
  void OnClick() override;

  template <class F>
  static void Reflect(F&) {}
};

}  // namespace game
