#include "game/gameplay/popup.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/label.h"
#include "engine/ui/root_space.h"
#include "game/gameplay/main_gameplay.h"

namespace game {

KB_COMPONENT(Popup)

namespace {

// The message floats up toward 2 root units above its place and ends once 1.3 or more above
// it, by when it has left the top of the screen (1 root unit above the middle).
constexpr float kRiseTarget = engine::RootToCanvas(2.0f);
constexpr float kRiseEnd = engine::RootToCanvas(1.3f);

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
    const float y = Toward(t.localPosition().y, kRiseTarget, std::min(1.0f, dt));
    t.SetLocalPosition({0, y, 0});
    if (y >= kRiseEnd) {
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
