#include "game/frontend/intro.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "game/ads/ads_manager.h"
#include "game/profile/device_class.h"
#include "game/profile/first_start.h"
#include "game/telemetry/analytics_logger.h"

namespace game {

KB_COMPONENT(Intro)

namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void Intro::Start() {
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  WriteDeviceClass();
  SeedProfile();
  if (AdsManager* ads = AdsManager::Instance()) ads->Init();
  if (AnalyticsLogger* log = AnalyticsLogger::Instance()) log->Init();
  if (!logo) engine::Log::Error("Intro on '" + object().name() + "': no logo widget is set");
}

void Intro::LateUpdate() {
  const float now = static_cast<float>(engine::Time::time());
  if (now > last_update + 1.0f && state == 0) {
    StartRoutine(FadeIn(logo, 1.5f));
    last_update = now;
    state = 1;
  }
  if (now > last_update + 3.0f && state == 1) {
    StartRoutine(FadeOuter(logo, 1.0f));
    state = 2;
  }
  if (now > last_update + 5.0f && state == 2) {
    state = 3;
    engine().scenes().LoadScene("MainMenu");
  }
}

engine::Routine Intro::FadeIn(engine::Ref<engine::Widget> w, float d) {
  for (float t = 0; t < d; t += static_cast<float>(engine::Time::deltaTime())) {
    if (engine::Widget* widget = w.get()) widget->alpha = Clamp01(t / d);
    co_await engine::NextFrame{};
  }
  if (engine::Widget* widget = w.get()) widget->alpha = 1;
}

engine::Routine Intro::FadeOuter(engine::Ref<engine::Widget> w, float d) {
  const float startA = w ? w->alpha : 0.0f;
  for (float t = 0; t < d; t += static_cast<float>(engine::Time::deltaTime())) {
    if (engine::Widget* widget = w.get()) widget->alpha = startA + Clamp01(t / d) * (0 - startA);
    co_await engine::NextFrame{};
  }
  if (engine::Widget* widget = w.get()) widget->alpha = 0;
}

}  // namespace game
