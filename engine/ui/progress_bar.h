#pragma once
// A bar that shows value out of maxValue: the track in color, the filled part in fillColor.
//
//   {"type": "UiProgressBar", "value": 3, "maxValue": 15, "size": [600, 24]}
#include "engine/ui/fill.h"
#include "engine/ui/widget.h"

namespace engine {

class UiProgressBar : public Widget {
 public:
  float value = 0;
  float maxValue = 1;
  FillDirection direction = FillDirection::LeftToRight;
  Color fillColor{0.25f, 0.62f, 1.0f, 1};
  float cornerRadius = -1;  // below 0: half the thickness (round ends)

  UiProgressBar();

  template <class F>
  static void Reflect(F& f) {
    Widget::Reflect(f);
    f.Field("value", &UiProgressBar::value);
    f.Field("maxValue", &UiProgressBar::maxValue);
    f.Field("direction", &UiProgressBar::direction);
    f.Field("fillColor", &UiProgressBar::fillColor);
    f.Field("cornerRadius", &UiProgressBar::cornerRadius);
  }

  float fraction() const { return maxValue > 0 ? Clamp01(value / maxValue) : 0.0f; }
  void Draw(QuadBuilder& out) const override;
  bool DrawKey(DrawKeyWriter& key) const override;
};

}  // namespace engine
