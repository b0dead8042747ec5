#include "engine/ui/panel.h"

#include "engine/ui/draw_key.h"
#include "engine/ui/quad_builder.h"

namespace engine {

UiPanel::UiPanel() {
  color = {0.08f, 0.09f, 0.11f, 0.82f};
  size = {480, 360};
  raycastTarget = true;
}

void UiPanel::Draw(QuadBuilder& out) const {
  if (background) out.Rounded(localRect(), cornerRadius, color);
}

bool UiPanel::DrawKey(DrawKeyWriter& key) const {
  key.Add(background).Add(cornerRadius).Add(color);
  return true;
}

KB_COMPONENT(UiPanel)

}  // namespace engine
