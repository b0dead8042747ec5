#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/ui/draw_key.h"
#include "engine/ui/quad_builder.h"
#include "engine/ui/ui_dispatch.h"
#include "engine/ui/ui_events.h"

namespace engine {

UiSlider::UiSlider() {
  color = {0.1f, 0.11f, 0.13f, 0.85f};
  size = {420, 16};
  raycastTarget = true;
}

float UiSlider::normalizedValue() const {
  return maxValue > minValue ? Clamp01((value - minValue) / (maxValue - minValue)) : 0.0f;
}

void UiSlider::SetValue(float v) {
  value = maxValue > minValue ? std::clamp(v, minValue, maxValue) : minValue;
}

UiRect UiSlider::ThumbRect() const {
  const Vec2 c = FillPoint(localRect(), normalizedValue(), direction);
  return {c.x - thumbSize * 0.5f, c.y - thumbSize * 0.5f, thumbSize, thumbSize};
}

void UiSlider::Draw(QuadBuilder& out) const {
  const UiRect& r = localRect();
  const float radius = Thickness(r, direction) * 0.5f;
  out.Rounded(r, radius, color);
  out.Rounded(FillRect(r, normalizedValue(), direction), radius, fillColor);
  if (showThumb) out.Rounded(ThumbRect(), thumbSize * 0.5f, thumbColor);
}

bool UiSlider::HitTest(Vec2 local) const {
  // A thin track is grabbed anywhere within the thumb's reach across it.
  UiRect reach = localRect();
  const float pad = std::max(0.0f, (thumbSize - Thickness(reach, direction)) * 0.5f);
  if (direction == FillDirection::LeftToRight || direction == FillDirection::RightToLeft) {
    reach.y -= pad;
    reach.height += 2 * pad;
  } else {
    reach.x -= pad;
    reach.width += 2 * pad;
  }
  return reach.Contains(local) || (showThumb && ThumbRect().Contains(local));
}

float UiSlider::ValueAt(Vec2 local) const {
  return minValue + FillFraction(localRect(), local, direction) * (maxValue - minValue);
}

void UiSlider::MoveTo(float v) {
  const float before = value;
  SetValue(v);
  if (value != before)
    DeliverTo<UiSliderHandler>(object(), "OnValueChanged",
                               [this](UiSliderHandler& h) { h.OnValueChanged(value); });
}

void UiSlider::PointerDown(Vec2 local) {
  onThumb_ = showThumb && ThumbRect().Contains(local);
  grab_ = onThumb_ ? value - ValueAt(local) : 0.0f;
  if (!onThumb_) MoveTo(ValueAt(local));
  if (onThumb_)
    DeliverTo<UiSliderHandler>(object(), "OnPressForeground",
                               [](UiSliderHandler& h) { h.OnPressForeground(true); });
  else
    DeliverTo<UiSliderHandler>(object(), "OnPressBackground",
                               [](UiSliderHandler& h) { h.OnPressBackground(true); });
}

void UiSlider::PointerDrag(Vec2 local, Vec2) {
  MoveTo(ValueAt(local) + grab_);
  if (onThumb_)
    DeliverTo<UiSliderHandler>(object(), "OnDragForeground",
                               [](UiSliderHandler& h) { h.OnDragForeground(); });
  else
    DeliverTo<UiSliderHandler>(object(), "OnDragBackground",
                               [](UiSliderHandler& h) { h.OnDragBackground(); });
}

void UiSlider::PointerUp(bool) {
  if (onThumb_)
    DeliverTo<UiSliderHandler>(object(), "OnPressForeground",
                               [](UiSliderHandler& h) { h.OnPressForeground(false); });
  else
    DeliverTo<UiSliderHandler>(object(), "OnPressBackground",
                               [](UiSliderHandler& h) { h.OnPressBackground(false); });
}

bool UiSlider::DrawKey(DrawKeyWriter& key) const {
  key.Add(value).Add(minValue).Add(maxValue).Add(direction).Add(color).Add(fillColor);
  key.Add(thumbColor).Add(showThumb).Add(thumbSize);
  return true;
}

KB_COMPONENT(UiSlider)

}  // namespace engine
