#pragma once
// The UI's overlay frames turned into screen-pixel triangles, batched by texture and clip
// rectangle in draw order (one draw call a batch). Quads that are fully transparent or
// clipped away are left out.
#include <span>
#include <vector>

#include "engine/render/overlay.h"
#include "engine/render/render_pass.h"

namespace engine {

void BuildOverlayGeometry(std::span<const OverlayFrame> frames, float screenWidth,
                          float screenHeight, OverlayGeometry& out);

}  // namespace engine
