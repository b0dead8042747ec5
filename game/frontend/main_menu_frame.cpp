// The main menu's per-frame work: the back key, the cross-promotion trigger, the camera's
// glide and the screen fades.
#include <algorithm>

#include "engine/assets/asset.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/player_prefs.h"
#include "game/frontend/future_ad.h"
#include "game/frontend/main_menu.h"

namespace game {

namespace {

// Camera glide rate: the share of the way covered per second, before clamping per frame.
constexpr float kGlideRate = 3.0f;
// The sprite counts as faded out from here on.
constexpr float kFadedOut = 0.1f;
// A promotion shown this many times is not offered again on this install.
constexpr int kPromotionShows = 2;

bool BackKeyDown() {
  return engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
         engine::Input::GetGamepadButtonDown(engine::GamepadButton::B);
}

}  // namespace

void MainMenu::Update() {
  HandleBackKey();
  PromotionTrigger();
  TakeRoomMap();
}

void MainMenu::HandleBackKey() {
  if (!BackKeyDown()) return;
  // The driving options lie over the menu outside the panel tree: the back key closes them
  // first, as their close button does.
  if (engine::Object* options = panelSetting.get(); options && options->activeSelf()) {
    options->SetActive(false);
    return;
  }
  if (currentPanel != 0) {
    Back();
    return;
  }
  const float now = static_cast<float>(engine::Time::time());
  if (clicked_once && now < last_update + kDoublePress) {
    SetPanel(11);
  } else {
    clicked_once = true;
    last_update = now;
  }
}

void MainMenu::PromotionTrigger() {
  if (!isNotShown) return;
  const FutureAd* ad = futureAd.get();
  if (!ad || ad->variabila.empty()) return;
  const int shown = engine::PlayerPrefs::GetInt(ad->variabila, 0);
  if (shown > kPromotionShows) {
    isNotShown = false;
    return;
  }
  if (!ad->textura) return;  // the picture has not arrived yet: try again next frame
  if (engine::UiTexture* t = adTexture.get()) t->SetTexture(ad->textura);
  SetPanel(10);
  engine::PlayerPrefs::SetInt(ad->variabila, shown + 1);
  isNotShown = false;
}

void MainMenu::LateUpdate() {
  GlideCamera();
  ApplyFades();
}

void MainMenu::GlideCamera() {
  engine::Object* cam = mainCamera.get();
  engine::Object* target = (cam_lerp_to == 1 ? Garage_Cam_Point : Normal_Cam_Point).get();
  if (!cam || !target) return;
  engine::Transform& c = cam->transform();
  const engine::Transform& t = target->transform();
  const engine::Vec3 d = t.position() - c.position();
  if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) return;
  const float k = std::clamp(static_cast<float>(engine::Time::deltaTime()) * kGlideRate, 0.0f, 1.0f);
  const engine::Vec3 angles = c.eulerAngles();
  c.SetPosition(c.position() + d * k);
  c.SetEulerAngles(angles + (t.eulerAngles() - angles) * k);
}

void MainMenu::ApplyFades() {
  if (fade_to_transparent) {
    StartRoutine(FadeOuter(transition, 1.5f));
    fade_to_transparent = false;
    if (engine::UiSprite* s = transition.get(); s && s->alpha <= kFadedOut)
      s->object().SetActive(false);
  }
  if (fade_to_black) {
    StartRoutine(FadeIn(transition, 0.4f));
    fade_to_black = false;
  }
  if (send_map_to_all) {
    send_map_to_all = false;
    StartGame();
  }
}

}  // namespace game
