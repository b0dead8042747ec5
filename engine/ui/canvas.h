#pragma once
// The root of a tree of widgets: the whole screen as a canvas 720 units high whose width
// follows the screen's aspect (1280 at 16:9, 960 at 4:3, 1680 at 21:9). Widgets under it
// anchor to its edges. Canvases draw in sortOrder (lower first), then in the order they
// were enabled; widgets under no canvas draw first, on the same screen canvas. The canvas
// object's own transform is not used, so the scene may give it any pose.
//
// With navigation on, the arrow keys, the gamepad's D-pad and left stick move a highlight
// between the canvas's buttons, and Enter, Space or the gamepad's A press the highlighted
// one (see FocusNavigator); the highlight is a ring in focusColor. A canvas without it (a
// driving HUD that steers with the arrow keys) leaves those keys to its bound buttons.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class UiCanvas : public Component {
 public:
  static constexpr float kHeight = 720;
  int sortOrder = 0;
  bool navigation = false;
  Color focusColor{0.95f, 0.7f, 0.12f, 1};

  template <class F>
  static void Reflect(F& f) {
    f.Field("sortOrder", &UiCanvas::sortOrder);
    f.Field("navigation", &UiCanvas::navigation);
    f.Field("focusColor", &UiCanvas::focusColor);
  }

  // The canvas size for a screen of width × height pixels.
  static Vec2 SizeFor(int width, int height);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
