#pragma once
// The widget toolkit's root space, in which motions of widgets are often given: the screen is
// 2 units high (y up, 0 at its middle), whatever its width. On the canvas (UiCanvas, 720
// units high) one root unit is half the canvas height. Widget transforms take canvas units,
// so root-space figures pass through here once.
#include "engine/ui/canvas.h"

namespace engine {

inline constexpr float kCanvasUnitsPerRootUnit = UiCanvas::kHeight / 2;

constexpr float RootToCanvas(float rootUnits) {
  return rootUnits * kCanvasUnitsPerRootUnit;
}
constexpr float CanvasToRoot(float canvasUnits) {
  return canvasUnits / kCanvasUnitsPerRootUnit;
}

}  // namespace engine
