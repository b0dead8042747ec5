#pragma once
// A slider: value between minValue and maxValue (0..1 unless set), changed by pressing on
// the track (the value jumps to the finger) or on the thumb (it moves with the finger from
// where it was), then dragging. The components on its object get UiEventHandler's OnPress
// and OnDrag and UiSliderHandler's events: the thumb is the foreground, the rest of the
// track the background; OnValueChanged follows each change made by a finger.
//
//   {"type": "UiSlider", "value": 0.5, "size": [420, 16], "thumbSize": 56}
#include "engine/ui/fill.h"
#include "engine/ui/widget.h"

namespace engine {

class UiSlider : public Widget {
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  FillDirection direction = FillDirection::LeftToRight;
  bool interactable = true;
  Color fillColor{0.25f, 0.62f, 1.0f, 1};
  Color thumbColor{0.95f, 0.96f, 0.98f, 1};
  bool showThumb = true;
  float thumbSize = 56;

  UiSlider();

  template <class F>
  static void Reflect(F& f) {
    Widget::Reflect(f);
    f.Field("value", &UiSlider::value);
    f.Field("minValue", &UiSlider::minValue);
    f.Field("maxValue", &UiSlider::maxValue);
    f.Field("direction", &UiSlider::direction);
    f.Field("interactable", &UiSlider::interactable);
    f.Field("fillColor", &UiSlider::fillColor);
    f.Field("thumbColor", &UiSlider::thumbColor);
    f.Field("showThumb", &UiSlider::showThumb);
    f.Field("thumbSize", &UiSlider::thumbSize);
  }

  // Where value lies between minValue and maxValue, 0..1.
  float normalizedValue() const;
  // Sets the value (kept within range) without telling the handlers.
  void SetValue(float v);
  // The thumb's rectangle in the slider's own space.
  UiRect ThumbRect() const;

  void Draw(QuadBuilder& out) const override;
  bool DrawKey(DrawKeyWriter& key) const override;
  bool HitTest(Vec2 local) const override;
  bool BlocksTouches() const override { return true; }
  bool Interactable() const override { return interactable; }
  void PointerDown(Vec2 local) override;
  void PointerDrag(Vec2 local, Vec2 delta) override;
  void PointerUp(bool over) override;

 private:
  float ValueAt(Vec2 local) const;
  void MoveTo(float v);

  bool onThumb_ = false;
  float grab_ = 0;  // value minus the value under the finger, kept while dragging the thumb
};

}  // namespace engine
