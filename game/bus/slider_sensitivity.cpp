#include "game/bus/slider_sensitivity.h"

#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(SliderSensitivity)

void SliderSensitivity::OnPressBackground(bool) {
  ChangeSlider();
}
void SliderSensitivity::OnDragBackground() {
  ChangeSlider();
}
void SliderSensitivity::OnPressForeground(bool) {
  ChangeSlider();
}
void SliderSensitivity::OnDragForeground() {
  ChangeSlider();
}
void SliderSensitivity::OnPress(bool down) {
  // The press itself moves nothing yet; the value is final on release.
  if (!down) ChangeSlider();
}

void SliderSensitivity::ChangeSlider() {
  if (!slider) {
    engine::Log::Errorf("SliderSensitivity on '{}': no slider set, sensitivity left as it is",
                        name());
    return;
  }
  // The slider runs 0..1; the tilt gain 0.5..1.5.
  const float sensitivity = slider->value + 0.5f;
  engine::Log::Infof("sensitivity {}", sensitivity);
  Level::SetSensitivity(sensitivity);
}

}  // namespace game
