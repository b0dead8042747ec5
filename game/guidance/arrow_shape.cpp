#include "game/guidance/arrow_shape.h"

namespace game {

void DrawArrow(engine::QuadBuilder& out, const engine::Affine2& at, float alpha, float size,
               const engine::Color& color, bool shaft) {
  out.Begin(at, alpha);
  // The head: a triangle from the tip down to its base, as a stack of thin strips, each as
  // wide as the triangle at its middle.
  constexpr int kStrips = 14;
  const float tip = -0.5f * size;
  const float base = shaft ? -0.02f * size : 0.38f * size;
  const float halfWidth = shaft ? 0.44f * size : 0.4f * size;
  const float step = (base - tip) / kStrips;
  for (int i = 0; i < kStrips; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / kStrips;
    const float w = 2 * halfWidth * t;
    // A hair of overlap keeps the seams from showing.
    out.Solid(engine::UiRect(-0.5f * w, tip + step * static_cast<float>(i), w, step + 0.35f),
              color);
  }
  if (shaft) {
    const float w = 0.3f * size;
    out.Solid(engine::UiRect(-0.5f * w, base - 0.5f, w, 0.48f * size - base + 0.5f), color);
  }
}

}  // namespace game
