/*
 * Grows and fades a panel in, or shrinks and fades it out, over successive frames. Open and Close
 * only set a pair of flags, each clearing the other's, so a reversal carries on from the current
 * size; Update does the moving and clears the flag at the end.
 */
#include "game/frontend/custom_panel.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace game {

KB_COMPONENT(CustomPanel)

namespace {

constexpr float kOpenEnd = 0.99f;   // scale x from which the opening snaps to 1
constexpr float kCloseEnd = 0.2f;   // scale x below which the closing snaps to 0

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void CustomPanel::FindPanel() {
  if (!panel) panel = object().GetComponent<engine::UiPanel>();
}

void CustomPanel::Awake() {
  FindPanel();
}

void CustomPanel::Initiate() {
  FindPanel();
  transform().SetLocalScale({0, 0, 0});
  if (engine::UiPanel* p = panel.get()) p->alpha = 0;
}

void CustomPanel::Open() {
  object().SetActive(true);
  animate_open = true;
  animate_close = false;
}

void CustomPanel::Close() {
  animate_close = true;
  animate_open = false;
}

void CustomPanel::Update() {
  if (!animate_open && !animate_close) return;
  const float dt = static_cast<float>(engine::Time::deltaTime());
  // Clamping keeps a long frame from overshooting the target.
  const float t = Clamp01(dt * anim_speed);
  engine::UiPanel* p = panel.get();
  engine::Vec3 scale = transform().localScale();
  if (animate_open) {
    scale = scale + (engine::Vec3{1, 1, 1} - scale) * t;
    if (p) p->alpha += (1 - p->alpha) * t;
    // Easing covers a share of the remaining distance and may never arrive, so the last bit is
    // snapped.
    if (scale.x >= kOpenEnd) {
      scale = {1, 1, 1};
      if (p) p->alpha = 1;
      animate_open = false;
    }
  } else {
    // Closing shrinks at twice the fading rate: with dt * anim_speed at 0.1, a full panel goes to
    // scale 0.8 and alpha 0.9.
    scale = scale + (engine::Vec3{0, 0, 0} - scale) * Clamp01(2 * dt * anim_speed);
    if (p) p->alpha += (0 - p->alpha) * t;
    if (scale.x <= kCloseEnd) {
      scale = {0, 0, 0};
      if (p) p->alpha = 0;
      animate_close = false;
    }
  }
  transform().SetLocalScale(scale);
}

}  // namespace game
