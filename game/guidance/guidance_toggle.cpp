#include "game/guidance/guidance_toggle.h"

#include "engine/ui/label.h"
#include "game/guidance/route_guidance.h"
#include "game/profile/level.h"

namespace game {

const char* GuidanceToggle::CaptionFor(bool on) {
  return on ? "\u2691 GUIDANCE: ON" : "\u2691 GUIDANCE: OFF";
}

void GuidanceToggle::OnEnable() {
  // The panel shows the choice as it stands each time it comes up.
  if (engine::UiLabel* l = caption.get()) l->text = CaptionFor(Level::GetGuidance() != 0);
}

void GuidanceToggle::OnClick() {
  const bool on = Level::GetGuidance() == 0;
  Level::SetGuidance(on ? 1 : 0);
  if (RouteGuidance* g = guidance.get()) g->SwitchOn(on);
  if (engine::UiLabel* l = caption.get()) l->text = CaptionFor(on);
}

KB_COMPONENT(GuidanceToggle)

}  // namespace game
