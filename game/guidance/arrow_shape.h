#pragma once
// The guidance's arrow, drawn from plain quads so that it stays crisp at any size and turn:
// a triangular head over a shaft, pointing up (toward -y) in its own space.
#include "engine/core/math.h"
#include "engine/ui/quad_builder.h"
#include "engine/ui/ui_geometry.h"

namespace game {

// at: from the arrow's space (its centre at the origin) to the canvas; size: the side of the
// square it fills. Without the shaft it is the head alone, a marker for the bus on the map.
void DrawArrow(engine::QuadBuilder& out, const engine::Affine2& at, float alpha, float size,
               const engine::Color& color, bool shaft);

}  // namespace game
