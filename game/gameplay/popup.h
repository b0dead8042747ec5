#pragma once
// The HUD's pop-up message: large centred text that grows, floats up and goes; one more
// message may wait for it. Red messages count as mistakes when raised, shown or not.
#include <cstdint>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class UiLabel;
}

namespace game {

class MainGameplay;

class Popup : public engine::Component {
 public:
  engine::Ref<MainGameplay> main;
  engine::Ref<engine::UiLabel> popup;
  std::string next_msg;
  std::int32_t next_col = 0;
  bool isNext = false;
  bool go = false, go_up = false;
  float target_scale = 2, scale_speed = 0.6f;
  engine::Color green{0.3f, 0.9f, 0.4f, 1}, red{0.95f, 0.25f, 0.2f, 1}, blue{0.35f, 0.6f, 1, 1};

  void Go(const std::string& m, int c);
  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("main", &Popup::main);
    f.Field("popup", &Popup::popup);
    f.Field("target_scale", &Popup::target_scale);
    f.Field("scale_speed", &Popup::scale_speed);
    f.Field("green", &Popup::green);
    f.Field("red", &Popup::red);
    f.Field("blue", &Popup::blue);
  }

 private:
  // Puts a message on screen and starts its cycle.
  void Show(const std::string& m, int c);
};

}  // namespace game
