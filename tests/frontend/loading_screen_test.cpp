// The start-up loading screen as the generator writes it, over the scripted ad platform: the
// bar, the age panel and its years, the idle time-out, later runs, and every way out loading
// the next scene exactly once.
#include "game/frontend/loading_screen.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/render/rendering.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/services/services_module.h"
#include "engine/ui/ui_module.h"
#include "game/frontend/age_years.h"
#include "game/telemetry/remote_config.h"
#include "tests/support/ad_settings.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::AdFormat;
using engine::ScriptedAdNetwork;
using game::LoadingScreen;
using game::LoadingStep;

constexpr double kFrame = 1.0 / 30.0;

TEST(LoadingTextTest, PercentageIsCutToFourCharacters) {
  const struct {
    double current, maximum;
    const char* text;
  } cases[] = {{1, 3, "33.3%"}, {0.1f, 30, "0.33%"}, {15, 15, "100%"}, {1, 2, "50%"}, {0, 5, "0%"}};
  for (const auto& c : cases)
    EXPECT_EQ(game::ProgressText(c.current, c.maximum), c.text) << c.current << "/" << c.maximum;
}

TEST(LoadingTextTest, YearsComeFromTheYearAlone) {
  // A leap year's 29 February has no date 15 or 2 years back; the years are still plain.
  const game::AgeYears leap = game::AgeYearsFor(2024);
  EXPECT_EQ(leap.earliest, 1944);
  EXPECT_EQ(leap.start, 2009);
  EXPECT_EQ(leap.latest, 2022);
}

class LoadingScreenTest : public ::testing::Test {
 protected:
  LoadingScreenTest() {
    platform.internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    engine.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
    engine.AddModule<engine::PreferenceStore>(dir / "profile.sqlite");
    engine::Screen::SetSize(1280, 720);
    engine.AddModule<engine::InputModule>();
    engine.AddModule<engine::UiModule>();
    engine::AddRenderSystem(engine, nullptr);
    auto network = std::make_unique<ScriptedAdNetwork>(engine, services.queue());
    ads = network.get();
    services.SetAds(std::move(network));
    // No advert fills unless a test says so.
    for (AdFormat f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded,
                       AdFormat::Banner, AdFormat::MRec})
      ads->SetDefaultOutcome(f, ScriptedAdNetwork::Fail());
    engine.scenes().Add(engine::SceneFromFile("Startup", "Scenes/Startup"));
    engine.scenes().Add({"Logo", nullptr, [this](engine::Engine& e) {
                           ++logoLoads;
                           e.CreateObject("Logo");
                         }});
  }

  LoadingScreen& Open() {
    engine.scenes().LoadScene(0);
    Tick(2);
    auto found = engine.FindObjectsOfType<LoadingScreen>();
    EXPECT_EQ(found.size(), 1u);
    return *found.front();
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  void Seconds(double s) { Tick(static_cast<int>(s / kFrame + 0.5)); }
  // An object by its path from the canvas, inactive ones included.
  engine::Object& At(const std::string& path) {
    engine::Object* canvas = engine.Find("Canvas");
    if (!canvas) throw std::runtime_error("no canvas");
    if (path == "Canvas") return *canvas;
    const engine::Transform* t = canvas->transform().Find(path.substr(7));
    if (!t) throw std::runtime_error("no object at " + path);
    return t->object();
  }
  std::string Text(const std::string& path) {
    return At(path).GetComponent<engine::UiLabel>()->text;
  }
  // Opens the screen on a first run and waits for the age panel.
  LoadingScreen& AtAgePanel() {
    LoadingScreen& screen = Open();
    Seconds(6);
    EXPECT_EQ(screen.step(), LoadingStep::Selection);
    return screen;
  }
  bool OnLogo() { return engine.scenes().activeSceneName() == "Logo"; }

  kbtest::TempDir dir;
  engine::Engine engine;
  engine::PlatformModule& platform = engine.AddModule<engine::PlatformModule>(dir.path());
  engine::ServicesModule& services =
      engine.AddModule<engine::ServicesModule>(engine, kbtest::ScriptedAdSettings());
  ScriptedAdNetwork* ads = nullptr;
  int logoLoads = 0;
};

const std::string kAge = "Canvas/panel_select_age";
const std::string kBox = kAge + "/box/";

TEST_F(LoadingScreenTest, FirstRunFillsTheBarThenAsksTheYearWithTheMrec) {
  LoadingScreen& screen = Open();
  EXPECT_EQ(screen.step(), LoadingStep::Loading);
  EXPECT_FALSE(At(kAge).activeSelf());
  Seconds(2);
  const std::string progress = Text("Canvas/panel_loading/box/txt_progress");
  EXPECT_NE(progress, "0%");
  EXPECT_EQ(progress.back(), '%');
  Seconds(4);
  EXPECT_EQ(screen.step(), LoadingStep::Selection);
  EXPECT_TRUE(At(kAge).activeSelf());
  EXPECT_FALSE(At("Canvas/panel_loading").activeSelf());
  EXPECT_EQ(Text("Canvas/panel_loading/box/txt_progress"), "100%");
  EXPECT_GE(ads->CountCalls("ShowAdView", AdFormat::MRec), 1);
  const game::AgeYears years = game::AgeYearsFor(game::LocalYear());
  EXPECT_EQ(Text(kBox + "txt_pre"), std::to_string(years.start));
  EXPECT_EQ(Text(kBox + "txt_next"), std::to_string(years.latest));
  EXPECT_FALSE(OnLogo());
  // The remote configuration came up with this scene and stays for the run.
  EXPECT_EQ(engine.FindObjectsOfType<game::RemoteConfig>().size(), 1u);
}

TEST_F(LoadingScreenTest, YearSelectorStopsAtItsEndsAndShowsConfirmLater) {
  LoadingScreen& screen = AtAgePanel();
  const game::AgeYears years = game::AgeYearsFor(game::LocalYear());
  EXPECT_EQ(screen.yearStart, years.start);
  // At the latest year another step forward does nothing and starts no new wait.
  for (int i = 0; i < 20; ++i) screen.ButtonNext();
  EXPECT_EQ(screen.yearStart, years.latest);
  EXPECT_EQ(Text(kBox + "txt_select"), std::to_string(years.latest));
  EXPECT_EQ(Text(kBox + "txt_next"), std::to_string(years.latest + 1));
  EXPECT_FALSE(At(kBox + "btn_complete").activeSelf());
  Seconds(4.5);
  screen.ButtonNext();  // refused at the end: the button still shows 5 s after the first change
  Seconds(1);
  EXPECT_TRUE(At(kBox + "btn_complete").activeSelf());
  for (int i = 0; i < 100; ++i) screen.ButtonPre();
  EXPECT_EQ(screen.yearStart, years.earliest);
  EXPECT_EQ(Text(kBox + "txt_pre"), std::to_string(years.earliest - 1));
}

TEST_F(LoadingScreenTest, IdleAgePanelMovesOnOnlyWhileOnline) {
  platform.internetReachability = engine::NetworkReachability::NotReachable;
  LoadingScreen& screen = AtAgePanel();
  Seconds(30);
  EXPECT_EQ(screen.step(), LoadingStep::Selection);
  EXPECT_FALSE(OnLogo());

  platform.internetReachability = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
  screen.lastIdleTime = static_cast<float>(engine::Time::time());
  Seconds(9);
  EXPECT_FALSE(OnLogo());
  Seconds(2);
  EXPECT_TRUE(OnLogo());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("select_age"), 1);
  EXPECT_GE(ads->CountCalls("HideAdView", AdFormat::MRec), 1);
  // The remote configuration outlives the scene that brought it up.
  EXPECT_EQ(engine.FindObjectsOfType<game::RemoteConfig>().size(), 1u);
}

TEST_F(LoadingScreenTest, ConfirmAndTimeOutInOneFrameLeaveOnce) {
  LoadingScreen& screen = AtAgePanel();
  // The idle time runs out in the very frame the year is confirmed.
  screen.lastIdleTime = static_cast<float>(engine::Time::time()) - LoadingScreen::kIdleTimeout - 1;
  const int hidden = ads->CountCalls("HideAdView", AdFormat::MRec);
  screen.ButtonSelect();
  Tick(3);
  EXPECT_TRUE(OnLogo());
  EXPECT_EQ(logoLoads, 1);
  EXPECT_EQ(ads->CountCalls("HideAdView", AdFormat::MRec), hidden + 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("select_age"), 1);
}

TEST_F(LoadingScreenTest, LoadNextSceneHidesTheMrecAndLeavesTheQuestionOpen) {
  LoadingScreen& screen = AtAgePanel();
  const int hidden = ads->CountCalls("HideAdView", AdFormat::MRec);
  screen.LoadNextScene();
  screen.LoadNextScene();
  Tick(2);
  EXPECT_TRUE(OnLogo());
  EXPECT_EQ(logoLoads, 1);
  EXPECT_EQ(ads->CountCalls("HideAdView", AdFormat::MRec), hidden + 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("select_age"), 0);
}

TEST_F(LoadingScreenTest, LaterRunsNeverShowTheAgePanel) {
  engine::PlayerPrefs::SetInt("select_age", 1);
  LoadingScreen& screen = Open();
  EXPECT_FLOAT_EQ(
      At("Canvas/panel_loading/box/loading_progress").GetComponent<engine::UiSlider>()->maxValue,
      15.0f);
  Seconds(14);
  EXPECT_EQ(screen.step(), LoadingStep::Loading);
  Seconds(2);
  EXPECT_TRUE(OnLogo());
  EXPECT_EQ(logoLoads, 1);
}

TEST_F(LoadingScreenTest, LaterRunClosingTheAppOpenAdGoesOnWithoutTheAgePanel) {
  engine::PlayerPrefs::SetInt("select_age", 1);
  ads->SetDefaultOutcome(AdFormat::AppOpen, ScriptedAdNetwork::Fill());
  LoadingScreen& screen = Open();
  Seconds(1);
  ASSERT_TRUE(screen.isShowOpenAds);  // cut short as soon as the advert was ready
  EXPECT_EQ(ads->CountCalls("Show", AdFormat::AppOpen), 1);
  ads->CloseFullscreen(true);
  Tick(4);
  EXPECT_TRUE(OnLogo());
  EXPECT_EQ(logoLoads, 1);
}

TEST_F(LoadingScreenTest, AnAppOpenAdThatNeverComesIsTreatedAsClosed) {
  // A load report for an advert that is gone by the time it is asked for: nothing will ever
  // say it was closed.
  LoadingScreen& screen = Open();
  screen.isMRECLoaded = true;
  ads->events(AdFormat::AppOpen).loaded.Emit("00000000000000a0", engine::AdInfo{});
  Tick();
  ASSERT_TRUE(screen.isShowOpenAds);
  Seconds(LoadingScreen::kOpenAdTimeout - 0.5);
  EXPECT_EQ(screen.step(), LoadingStep::Loading);
  Seconds(1);
  EXPECT_EQ(screen.step(), LoadingStep::Selection);  // first run: on to the age panel
}

}  // namespace
