#pragma once
// A menu screen that opens by growing and fading in and closes by shrinking (twice as fast)
// and fading out. A closed panel stays active at scale 0 and alpha 0, so that it can open
// again in any frame without waiting for a start.
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/ui/panel.h"

namespace game {

class CustomPanel : public engine::Component {
 public:
  float anim_speed = 3.5f;
  bool animate_open = false;
  bool animate_close = false;
  engine::Ref<engine::UiPanel> panel;  // the panel on the same object, whose alpha animates

  void Awake() override;
  void Update() override;

  // Starts invisible: scale 0, alpha 0.
  void Initiate();
  void Open();
  void Close();

  template <class F>
  static void Reflect(F& f) {
    f.Field("anim_speed", &CustomPanel::anim_speed);
  }

 private:
  void FindPanel();
};

}  // namespace game
