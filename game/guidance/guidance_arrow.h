#pragma once
// The guidance's arrow on the HUD: which way to go, turned from straight up (the bus's
// heading) by `angle` degrees clockwise.
//
//   {"type": "GuidanceArrow", "anchorX": "Left", "anchorY": "Top", "size": [60, 60],
//    "color": [0.95, 0.7, 0.12, 1]}
#include "engine/assets/reflection.h"
#include "engine/ui/widget.h"

namespace game {

class GuidanceArrow : public engine::Widget {
 public:
  float angle = 0;

  template <class F>
  static void Reflect(F& f) {
    Widget::Reflect(f);
    f.Field("angle", &GuidanceArrow::angle);
  }

  void Draw(engine::QuadBuilder& out) const override;
  bool DrawKey(engine::DrawKeyWriter& key) const override;
};

}  // namespace game
