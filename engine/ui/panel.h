#pragma once
// A panel: groups widgets and fades them together through its alpha. With background set it
// draws the menus' dark translucent rounded rectangle (its color) and stops touches there.
//
//   {"type": "UiPanel", "anchorX": "Stretch", "anchorY": "Stretch", "alpha": 0,
//    "background": true, "cornerRadius": 24}
#include "engine/ui/widget.h"

namespace engine {

class UiPanel : public Widget {
 public:
  bool background = false;
  float cornerRadius = 24;

  UiPanel();

  template <class F>
  static void Reflect(F& f) {
    Widget::Reflect(f);
    f.Field("background", &UiPanel::background);
    f.Field("cornerRadius", &UiPanel::cornerRadius);
  }

  void Draw(QuadBuilder& out) const override;
  bool DrawKey(DrawKeyWriter& key) const override;
  bool BlocksTouches() const override { return raycastTarget && background; }
};

}  // namespace engine
