#include "game/frontend/widget_fade.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace game {
namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

engine::Routine FadeWidgetIn(engine::Ref<engine::Widget> w, float d) {
  for (float t = 0; t < d; t += static_cast<float>(engine::Time::deltaTime())) {
    if (engine::Widget* widget = w.get()) widget->alpha = Clamp01(t / d);
    co_await engine::NextFrame{};
  }
  if (engine::Widget* widget = w.get()) widget->alpha = 1;
}

engine::Routine FadeWidgetOut(engine::Ref<engine::Widget> w, float d) {
  const float startA = w ? w->alpha : 0.0f;
  for (float t = 0; t < d; t += static_cast<float>(engine::Time::deltaTime())) {
    if (engine::Widget* widget = w.get()) widget->alpha = startA + Clamp01(t / d) * (0 - startA);
    co_await engine::NextFrame{};
  }
  if (engine::Widget* widget = w.get()) widget->alpha = 0;
}

}  // namespace game
