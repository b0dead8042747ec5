#include "game/guidance/guidance_arrow.h"

#include <algorithm>

#include "engine/ui/draw_key.h"
#include "engine/ui/quad_builder.h"
#include "game/guidance/arrow_shape.h"

namespace game {

void GuidanceArrow::Draw(engine::QuadBuilder& out) const {
  const engine::UiRect r = localRect();
  const float size = std::min(r.width, r.height);
  const engine::Affine2 at =
      toCanvas() * engine::Affine2::Translate(r.center()) * engine::Affine2::Rotate(angle);
  DrawArrow(out, at, finalAlpha(), size, color, true);
}

bool GuidanceArrow::DrawKey(engine::DrawKeyWriter& key) const {
  key.Add(angle).Add(color);
  return true;
}

KB_COMPONENT(GuidanceArrow)

}  // namespace game
