#pragma once
// The 2D overlay the UI toolkit hands to the renderer each frame: textured, tinted quads on
// the virtual canvas, drawn in order after the 3D scene. The renderer knows nothing of
// widgets; the UI knows nothing of GL.
#include <memory>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/math.h"

namespace engine {

struct OverlayQuad {
  // Corners in canvas units (x right, y down; the canvas is mapped onto the whole screen).
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  // Texture coordinates of min and max; ignored without a texture.
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  std::shared_ptr<Texture> texture;  // null: a solid quad in color
  Color color = Color::White();      // tint, alpha included
  // Rotation in degrees (clockwise on screen) about pivot, in canvas units.
  float rotation = 0;
  Vec2 pivot{0, 0};
  // Scissor rectangle in canvas units; min == max means none.
  Vec2 clipMin{0, 0};
  Vec2 clipMax{0, 0};
};

struct OverlayFrame {
  Vec2 canvasSize{1280, 720};  // what canvas units cover the screen
  std::vector<OverlayQuad> quads;
  void Clear() { quads.clear(); }
};

// Implemented by the renderer; the UI submits one frame of quads during RenderOverlay.
class OverlaySink {
 public:
  virtual ~OverlaySink() = default;
  virtual void DrawOverlay(const OverlayFrame& frame) = 0;
};

}  // namespace engine
