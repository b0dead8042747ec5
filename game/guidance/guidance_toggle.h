#pragma once
// The pause panel's button that switches the route guidance off and on. The choice is kept
// in the profile, so the next drive starts with it; the caption says which it is.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_events.h"

namespace engine {
class UiLabel;
}

namespace game {

class RouteGuidance;

class GuidanceToggle : public engine::Component, public engine::UiEventHandler {
 public:
  engine::Ref<RouteGuidance> guidance;
  engine::Ref<engine::UiLabel> caption;

  template <class F>
  static void Reflect(F& f) {
    f.Field("guidance", &GuidanceToggle::guidance);
    f.Field("caption", &GuidanceToggle::caption);
  }

  // The caption for the choice, e.g. "⚑ GUIDANCE: ON".
  static const char* CaptionFor(bool on);

  void OnEnable() override;
  void OnClick() override;
};

}  // namespace game
