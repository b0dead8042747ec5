#include "engine/ui/progress_bar.h"

#include "engine/ui/draw_key.h"
#include "engine/ui/quad_builder.h"

namespace engine {

UiProgressBar::UiProgressBar() {
  color = {0.1f, 0.11f, 0.13f, 0.85f};
  size = {400, 24};
}

void UiProgressBar::Draw(QuadBuilder& out) const {
  const UiRect& r = localRect();
  const float radius = cornerRadius < 0 ? Thickness(r, direction) * 0.5f : cornerRadius;
  out.Rounded(r, radius, color);
  out.Rounded(FillRect(r, fraction(), direction), radius, fillColor);
}

bool UiProgressBar::DrawKey(DrawKeyWriter& key) const {
  key.Add(value).Add(maxValue).Add(direction).Add(fillColor).Add(cornerRadius).Add(color);
  return true;
}

KB_COMPONENT(UiProgressBar)

}  // namespace engine
