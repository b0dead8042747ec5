#include "game/gameplay/popup.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/label.h"
#include "engine/ui/play_animation.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget.h"
#include "engine/vehicle/axles.h"
#include "engine/vehicle/engine_sound.h"
#include "game/bus/cam_fixed.h"
#include "game/bus/cam_interior.h"
#include "game/bus/cam_mouse_orbit.h"
#include "game/bus/camera_control.h"
#include "game/bus/car_cameras.h"
#include "game/bus/door.h"
#include "game/bus/mirror.h"
#include "game/bus/touch_steering_wheel.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/bus/vehicle_light.h"
#include "game/bus/wipers.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/popup.h"

namespace game {

KB_COMPONENT(Popup)

namespace {

float Toward(float from, float to, float fraction) {
  return from + (to - from) * fraction;
}

}  // namespace

void Popup::Go(const std::string& m, int c) {
  // Every red message is a mistake, whether it is shown now, later or replaced while waiting.
  if (c == 0) {
    if (MainGameplay* g = main.get()) {
      g->bad_action = true;
      ++g->tot_mistakes;
    }
  }
  if (go) {
    next_msg = m;
    next_col = c;
    isNext = true;
    return;
  }
  Show(m, c);
}

void Popup::Show(const std::string& m, int c) {
  engine::UiLabel* label = popup.get();
  go = true;
  if (!label) return;
  label->text = m;
  label->color = c == 0 ? red : c == 1 ? green : blue;
  label->object().SetActive(true);
}

void Popup::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  engine::UiLabel* label = popup.get();
  if (go && !label) {
    // Nothing to animate: the message is over at once.
    go = go_up = false;
  }
  if (go) {
    engine::Transform& t = label->transform();
    const float f = std::min(1.0f, dt * scale_speed);
    engine::Vec3 s = t.localScale();
    s.x = Toward(s.x, target_scale, f);
    s.y = Toward(s.y, target_scale, f);
    t.SetLocalScale(s);
    if (s.x > target_scale - 0.5f) go_up = true;
  }
  if (go_up) {
    engine::Transform& t = label->transform();
    const float y = Toward(t.localPosition().y, 2, std::min(1.0f, dt));
    t.SetLocalPosition({0, y, 0});
    if (y >= 1.3f) {
      t.SetLocalPosition({0, 0, 0});
      t.SetLocalScale({1.2f, 1.2f, 0});
      go = go_up = false;
      label->object().SetActive(false);
    }
  }
  if (isNext && !go) {
    isNext = false;
    Show(next_msg, next_col);  // counted when it was queued
  }
}

}  // namespace game
