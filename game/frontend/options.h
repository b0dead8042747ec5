#pragma once
// The driving options of the menu's settings panel: steering mode, speed unit, gearbox and the
// engine's automatic start, each written to the profile as soon as it changes; the tilt
// sensitivity is the panel's slider (SliderSensitivity). A drive reads them when it is set up.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

namespace game {

class Options : public engine::Component {
 public:
  engine::Ref<engine::Object> steering_tilt;
  engine::Ref<engine::Object> steering_buttons;
  engine::Ref<engine::Object> steering_wheel;
  engine::Ref<engine::UiLabel> metrics;
  engine::Ref<engine::UiLabel> transmission;
  engine::Ref<engine::Object> engine_on;
  engine::Ref<engine::Object> engine_off;
  engine::Ref<engine::UiSlider> sensitivity_slider;

  void Start() override;

  void ChangeSteering(bool right);
  void ChangeMetrics(bool right);
  void ChangeGear(bool right);
  void ChangeEngine();

  template <class F>
  static void Reflect(F& f) {
    f.Field("steering_tilt", &Options::steering_tilt);
    f.Field("steering_buttons", &Options::steering_buttons);
    f.Field("steering_wheel", &Options::steering_wheel);
    f.Field("metrics", &Options::metrics);
    f.Field("transmission", &Options::transmission);
    f.Field("engine_on", &Options::engine_on);
    f.Field("engine_off", &Options::engine_off);
    f.Field("sensitivity_slider", &Options::sensitivity_slider);
  }

 private:
  void ShowSteering(int mode);
  void ShowEngine(bool on);
};

}  // namespace game
