/*
 * Plays the game through its own screens by injecting touches: it answers the age panel, picks a
 * bus and a route, lets a DemoDriver do the drive and then presses MENU. Each Update either
 * finishes the press in progress, waits for it to settle, or runs one step chosen by the active
 * scene's name. A step looks at what is on screen now, so little is remembered beyond a few flags
 * that link the drive with the menu after it. The tour ends back in the menu, or goes round again
 * when attract is set.
 */
#include "game/demo/menu_tour.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input_module.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_tap_point.h"
#include "engine/ui/widget.h"
#include "game/ads/ads_manager.h"
#include "game/frontend/map_chooser.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(MenuTour)

namespace {

// Frames a finger stays down, and frames left for a press to take effect before looking again.
constexpr int kHoldFrames = 6;
constexpr int kSettleFrames = 20;
constexpr int kMaps = 13;
constexpr int kMaxRoutes = 10;
constexpr int kUnlocked = 1;
constexpr int kDone = 2;
// The menu's fade from black after a drive.
constexpr double kMenuFadeSeconds = 2.0;

// These strings are built in the order they stand, so kCanvas must stay above the paths made from
// it.
const std::string kCanvas = "Canvas/";
const std::string kMain = kCanvas + "Panel_Main";
const std::string kGarage = kCanvas + "Panel_ChooseBus";
const std::string kMapPanel = kCanvas + "Panel_MapChooser";

std::string RouteButtonPath(int map, int route) {
  return kMapPanel + "/maps/map" + std::to_string(map) + "/routes/route" + std::to_string(route);
}

// The end panel's MENU button that is on screen, if any.
std::string ShownEndMenuButton(engine::Engine& engine) {
  for (const char* row : {"winfail_withnext", "winfail_withoutnext"}) {
    const std::string path =
        "HUD/Panel_WinFail/beside_mrec/box/" + std::string(row) + "/pause_btn_mainmenu";
    if (const engine::Object* o = engine::FindByPath(engine, path); o && o->activeInHierarchy())
      return path;
  }
  return {};
}

}  // namespace

void MenuTour::Awake() {
  // The flags set in one scene are read in the next, so the object has to outlive scene loads.
  engine().DontDestroyOnLoad(object());
}

bool MenuTour::Tappable(const std::string& path) {
  engine::UiModule* ui = engine().GetModule<engine::UiModule>();
  return ui && engine::TapPoint(engine(), *ui, path).has_value();
}

// False means nothing was pressed and no state changed, so a caller can try another button or
// wait. True means only that the finger went down; the release comes from later Updates.
bool MenuTour::Tap(const std::string& path) {
  engine::UiModule* ui = engine().GetModule<engine::UiModule>();
  engine::InputModule* input = engine().GetModule<engine::InputModule>();
  if (!ui || !input) return false;
  const std::optional<engine::Vec2> at = engine::TapPoint(engine(), *ui, path);
  if (!at) return false;
  finger_ = input->InjectTouchDown(*at);
  fingerFrames_ = kHoldFrames;
  // This count starts only after the release: the finger lifts on the 6th Update after the tap, 20
  // more pass idle, and the 27th looks at the screen again.
  settle_ = kSettleFrames;
  return true;
}

// A panel still fading or growing in counts as closed, so the steps wait for it.
bool MenuTour::Open(const std::string& panelPath) const {
  const engine::Object* o = engine::FindByPath(engine(), panelPath);
  if (!o || !o->activeInHierarchy()) return false;
  const engine::Widget* w = o->GetComponent<engine::Widget>();
  return w && w->finalAlpha() >= 0.99f && o->transform().localScale().x >= 0.99f;
}

void MenuTour::Update() {
  if (finished_) return;
  if (finger_ >= 0) {
    if (--fingerFrames_ > 0) return;
    if (engine::InputModule* input = engine().GetModule<engine::InputModule>())
      input->InjectTouchUp(finger_);
    finger_ = -1;
    return;
  }
  if (settle_ > 0) {
    --settle_;
    return;
  }
  const std::string& scene = engine().scenes().activeSceneName();
  if (scene == "Startup")
    StartupStep();
  else if (scene == "MainMenu")
    MenuStep();
  else if (scene == "Gameplay")
    GameplayStep();
  else
    Wait("the " + scene + " scene to pass");
}

void MenuTour::StartupStep() {
  const std::string age = "Canvas/panel_select_age/box/";
  if (!Tappable(age + "btn_pre") && !Tappable(age + "btn_complete")) {
    Wait("the loading screen");
    return;
  }
  if (Tappable(age + "btn_complete")) {
    Tap(age + "btn_complete");
    return;
  }
  // The year is changed once at most; the flag is set only if the tap landed, so a failed one is
  // tried again.
  if (!yearChanged_ && Tap(age + "btn_pre")) {
    yearChanged_ = true;
    return;
  }
  Wait("the age panel's confirm button");
}

// The first unlocked route in map order wins; a finished one is only the fallback. With 0/0 done
// and 0/1 unlocked the result is 0/1; with every route done it is 0/0.
std::optional<std::pair<int, int>> MenuTour::NextRoute() const {
  std::optional<std::pair<int, int>> playable;
  for (int m = 0; m < kMaps; ++m)
    for (int r = 0; r < kMaxRoutes; ++r) {
      // A missing button ends this map's routes only, so route numbers must run without gaps.
      if (!engine::FindByPath(engine(), RouteButtonPath(m, r))) break;
      const int s = Level::GetRoutesInfo(m, r);
      if (s == kUnlocked) return std::pair{m, r};
      if (s == kDone && !playable) playable = std::pair{m, r};
    }
  return playable;
}

void MenuTour::MenuStep() {
  if (backInMenu_) {
    // The menu shows once its fade-in is over and no full-screen advert lies over it (the
    // interstitial of the way back from a drive).
    const double now = engine::Time::time();
    if (menuSince_ < 0) menuSince_ = now;
    const AdsManager* ads = AdsManager::Instance();
    if (!Open(kMain) || now - menuSince_ < kMenuFadeSeconds || (ads && ads->isShowAds)) {
      Wait("the main menu after the drive");
      return;
    }
    // Cleared so that the next return from a drive times its own fade.
    menuSince_ = -1;
    backInMenu_ = false;
    const engine::Object* xp = engine::FindByPath(engine(), kCanvas + "Header/top_xp_cell/top_xp");
    const engine::UiLabel* label = xp ? xp->GetComponent<engine::UiLabel>() : nullptr;
    menuLine_ = "menu: xp=" + (label ? label->text : std::string("?"));
    if (!attract) {
      finished_ = true;
      return;
    }
  }
  if (Open(kCanvas + "Panel_Rate")) {
    Tap(kCanvas + "Panel_Rate/btn_later");
    return;
  }
  if (Open(kMain)) {
    if (!Tap(kMain + "/btn_career")) Wait("the career button");
    return;
  }
  if (Open(kGarage)) {
    if (Tap(kGarage + "/bar/btn_select")) return;
    // The saved bus is locked again (its XP was lost): take the next usable one.
    if (!Tap(kGarage + "/bar/btn_next")) Wait("the garage's buttons");
    return;
  }
  if (Open(kMapPanel)) {
    const auto next = NextRoute();
    if (!next) {
      Wait("a playable route");
      return;
    }
    const engine::Object* panel = engine::FindByPath(engine(), kMapPanel);
    const MapChooser* chooser = panel ? panel->GetComponent<MapChooser>() : nullptr;
    // One press per step, repeated until the chooser shows the wanted map.
    if (chooser && chooser->currMap != next->first) {
      Tap(kMapPanel + "/btn_next_map");
      return;
    }
    if (Tap(RouteButtonPath(next->first, next->second))) {
      // Cleared only here, which lets GameplayStep create a driver for the new drive.
      driveOver_ = false;
      return;
    }
    Wait("the route's button");
    return;
  }
  Wait("a menu screen to open");
}

void MenuTour::GameplayStep() {
  if (!driver_ && !driveOver_) {
    driver_ = &engine().CreateObject("DemoDriver").AddComponent<DemoDriver>();
    ++drives_;
  }
  DemoDriver* d = driver_.get();
  if (d && d->finished() && !driveOver_) {
    resultLine_ = d->ResultLine();
    driveOver_ = true;
  }
  if (!driveOver_) {
    Wait("the drive to end");
    return;
  }
  const std::string menu = ShownEndMenuButton(engine());
  if (!menu.empty() && Tap(menu)) {
    // driveOver_ stays true, so no second driver is created while the Gameplay scene is still
    // active.
    driver_ = nullptr;
    backInMenu_ = true;
    return;
  }
  // A driver that gave up leaves no end panel to press: the tour ends with its line.
  if (d && resultLine_.rfind("result: GAVE UP", 0) == 0) {
    // This ends the tour even when attract is set.
    finished_ = true;
    return;
  }
  Wait("the end panel's MENU button");
}

}  // namespace game
