/*
 * Runs the real menu scene headlessly and lets a test drive it by object path. The constructor
 * fills the engine with its modules and registers two scenes; Open then loads the menu, and Press,
 * Key, Tick and Seconds move it on in fixed frames. Tests look at the result through At, Text and
 * Visible, or through the state the menu wrote elsewhere. A started drive shows up as a higher
 * drivesStarted.
 */
#pragma once
// The "MainMenu" scene as the generator writes it, on a fresh profile in a scratch folder,
// with the adverts scripted (none fills unless a test says so) and the in-between scene
// counted rather than loaded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input_module.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/render/rendering.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/services/services_module.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_module.h"
#include "game/frontend/main_menu.h"
#include "tests/support/ad_settings.h"
#include "tests/support/temp_dir.h"

namespace kbtest {

class MenuFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 30.0;

  // The platform and services modules are already in the engine here, because member initialisers
  // run before this body.
  MenuFixture() {
    engine.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
    engine.AddModule<engine::PreferenceStore>(dir / "profile.sqlite");
    engine::Screen::SetSize(1280, 720);
    engine.AddModule<engine::InputModule>();
    engine::AudioOptions silent;
    silent.enabled = false;
    engine.AddModule<engine::AudioModule>(silent);
    engine.AddModule<engine::UiModule>();
    engine::AddRenderSystem(engine, nullptr);
    auto network = std::make_unique<engine::ScriptedAdNetwork>(engine, services.queue());
    // The plain pointer is taken before the move, which leaves `network` empty. Tests script
    // adverts through it while the services own the object.
    ads = network.get();
    services.SetAds(std::move(network));
    for (engine::AdFormat f :
         {engine::AdFormat::AppOpen, engine::AdFormat::Interstitial, engine::AdFormat::Rewarded,
          engine::AdFormat::Banner, engine::AdFormat::MRec})
      ads->SetDefaultOutcome(f, engine::ScriptedAdNetwork::Fail());
    engine.scenes().Add(engine::SceneFromFile("MainMenu", "Scenes/MainMenu"));
    // Stands in under the name that starts a drive, so the load succeeds and is counted. The
    // lambda keeps `this`, which holds because the engine is a member of the fixture.
    engine.scenes().Add({"LoadGameplay", nullptr, [this](engine::Engine& e) {
                           ++drivesStarted;
                           e.CreateObject("LoadGameplay");
                         }});
    automation = std::make_unique<engine::UiAutomation>(engine, kFrame);
  }
  engine::UiAutomation& ui() { return *automation; }

  // Opens the menu (after `before` prepared the profile) and lets its screens settle.
  game::MainMenu& Open(const std::function<void()>& before = {}) {
    if (before) before();
    engine.scenes().LoadScene("MainMenu");
    Seconds(2);
    auto found = engine.FindObjectsOfType<game::MainMenu>();
    // None or several menus is an error, since the returned reference must mean exactly one.
    if (found.size() != 1) throw std::runtime_error("no main menu in the scene");
    return *found.front();
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just under 30 for one
  // second still gives 30 frames.
  void Seconds(double s) { Tick(static_cast<int>(s / kFrame + 0.5)); }
  engine::Object& At(const std::string& path) {
    engine::Object* o = ui().Find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  std::string Text(const std::string& path) {
    return At(path).GetComponent<engine::UiLabel>()->text;
  }
  // Taps a control and lets the screens move.
  void Press(const std::string& path) {
    std::string why;
    // A failed ASSERT leaves only Press, not the calling test: the wait is skipped and the test
    // goes on with the failure recorded.
    ASSERT_TRUE(ui().Tap(path, 0.1, &why)) << why;
    Seconds(1);
  }
  // A missing path gives false here, where At throws. A widget faded to exactly 0.5 does not count
  // as visible.
  bool Visible(const std::string& path) {
    const engine::Object* o = ui().Find(path);
    const engine::Widget* w = o ? o->GetComponent<engine::Widget>() : nullptr;
    return o && o->activeInHierarchy() && w && w->finalAlpha() > 0.5f;
  }
  // Down and up get a frame each, so the menu sees the key held before it sees it released.
  void Key(engine::KeyCode k) {
    engine::InputModule* input = engine.GetModule<engine::InputModule>();
    input->InjectKeyDown(k);
    Tick();
    input->InjectKeyUp(k);
    Tick();
  }

  // The order of these members matters: the modules below are built from `dir` and `engine`, and
  // destruction in reverse removes the automation before the engine and the folder last.
  TempDir dir;
  engine::Engine engine;
  engine::PlatformModule& platform = engine.AddModule<engine::PlatformModule>(dir.path());
  engine::ServicesModule& services =
      engine.AddModule<engine::ServicesModule>(engine, ScriptedAdSettings());
  engine::ScriptedAdNetwork* ads = nullptr;
  std::unique_ptr<engine::UiAutomation> automation;
  int drivesStarted = 0;
};

}  // namespace kbtest
