#pragma once
// The tilt-sensitivity slider of the options panel: stores slider value + 0.5 (0.5 .. 1.5) as
// the profile's sensitivity on every press, release and drag.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_events.h"

namespace engine {
class UiSlider;
}

namespace game {

class SliderSensitivity : public engine::Component,
                          public engine::UiEventHandler,
                          public engine::UiSliderHandler {
 public:
  engine::Ref<engine::UiSlider> slider;

  void OnPressBackground(bool isDown) override;
  void OnDragBackground() override;
  void OnPressForeground(bool isDown) override;
  void OnDragForeground() override;
  void OnPress(bool down) override;
  void ChangeSlider();

  template <class F>
  static void Reflect(F& f) {
    f.Field("slider", &SliderSensitivity::slider);
  }
};

}  // namespace game
