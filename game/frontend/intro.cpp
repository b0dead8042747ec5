#include "game/frontend/intro.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "game/ads/ads_manager.h"
#include "game/frontend/widget_fade.h"
#include "game/profile/device_class.h"
#include "game/telemetry/analytics_logger.h"

namespace game {

KB_COMPONENT(Intro)

void Intro::Start() {
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  WriteDeviceClass();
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
  return FadeWidgetIn(std::move(w), d);
}

engine::Routine Intro::FadeOuter(engine::Ref<engine::Widget> w, float d) {
  return FadeWidgetOut(std::move(w), d);
}

}  // namespace game
