#include "engine/render/overlay_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

void BuildOverlayGeometry(std::span<const OverlayFrame> frames, float w, float h,
                          OverlayGeometry& out) {
  // Rebuilt every frame: the vertex list keeps its storage, and batches are written over
  // the previous frame's in place so that their texture handles are kept when unchanged.
  size_t quadCount = 0;
  for (const OverlayFrame& frame : frames) quadCount += frame.quads.size();
  out.vertices.clear();
  out.vertices.reserve(quadCount * 6);
  size_t batchCount = 0;
  OverlayBatch* batch = nullptr;
  for (const OverlayFrame& frame : frames) {
    if (frame.canvasSize.x <= 0 || frame.canvasSize.y <= 0) continue;
    const Vec2 scale{w / frame.canvasSize.x, h / frame.canvasSize.y};
    for (const OverlayQuad& q : frame.quads) {
      if (q.color.a <= 0) continue;
      const bool clip = q.clipMin != q.clipMax;
      int cx = 0, cy = 0, cw = 0, ch = 0;
      if (clip) {
        cx = static_cast<int>(std::lround(q.clipMin.x * scale.x));
        cy = static_cast<int>(std::lround(q.clipMin.y * scale.y));
        cw = std::max(0, static_cast<int>(std::lround(q.clipMax.x * scale.x)) - cx);
        ch = std::max(0, static_cast<int>(std::lround(q.clipMax.y * scale.y)) - cy);
        if (cw == 0 || ch == 0) continue;
      }
      if (!batch || batch->texture != q.texture || batch->clip != clip ||
          (clip && (batch->clipX != cx || batch->clipY != cy || batch->clipW != cw ||
                    batch->clipH != ch))) {
        if (batchCount == out.batches.size()) out.batches.emplace_back();
        batch = &out.batches[batchCount++];
        if (batch->texture != q.texture) batch->texture = q.texture;
        batch->clip = clip;
        batch->clipX = cx;
        batch->clipY = cy;
        batch->clipW = cw;
        batch->clipH = ch;
        batch->firstVertex = out.vertices.size();
        batch->vertexCount = 0;
      }
      Vec2 corners[4] = {
          {q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
      if (q.rotation != 0) {
        // Clockwise on screen: with y down this is the usual rotation formula.
        const float a = glm::radians(q.rotation), c = std::cos(a), s = std::sin(a);
        for (Vec2& p : corners) {
          const Vec2 d = p - q.pivot;
          p = q.pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
      }
      for (Vec2& p : corners) p *= scale;
      const OverlayVertex v0{corners[0], {q.uvMin.x, q.uvMin.y}, q.color};
      const OverlayVertex v1{corners[1], {q.uvMax.x, q.uvMin.y}, q.color};
      const OverlayVertex v2{corners[2], {q.uvMax.x, q.uvMax.y}, q.color};
      const OverlayVertex v3{corners[3], {q.uvMin.x, q.uvMax.y}, q.color};
      const OverlayVertex six[6] = {v0, v1, v2, v0, v2, v3};
      out.vertices.insert(out.vertices.end(), std::begin(six), std::end(six));
      batch->vertexCount += 6;
    }
  }
  out.batches.resize(batchCount);
}

}  // namespace engine
