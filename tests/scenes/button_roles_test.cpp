// Every gameplay button role, pressed with a finger on the real gameplay scene of a career
// drive, and what it visibly does; with the pause that gives back exactly what it hid, and the
// free ride that shows no countdown.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/rendering.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/services/services_module.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_module.h"
#include "game/ads/ads_manager.h"
#include "game/bus/camera_control.h"
#include "game/bus/input_controller.h"
#include "game/bus/touch_steering_wheel.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/bus/wipers.h"
#include "game/gameplay/main_gameplay.h"
#include "game/profile/level.h"
#include "tests/support/ad_settings.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Object;
using game::ButtonRole;
using game::InputController;
using game::Level;
using game::MainGameplay;

constexpr double kFrame = 1.0 / 60;

bool Shown(const engine::Ref<Object>& o) {
  return o && o->activeInHierarchy();
}

// A career drive on map 1, route 1, in the generated gameplay scene, with a player who chose
// the steering buttons and the automatic gearbox before and starts the engine by hand.
class SceneDrive : public ::testing::Test {
 protected:
  SceneDrive() {
    drive.AddModule<engine::PlatformModule>(dir.path());
    drive.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
    drive.AddModule<engine::PreferenceStore>(dir / "profile.sqlite");
    auto& services = drive.AddModule<engine::ServicesModule>(drive, kbtest::ScriptedAdSettings());
    auto network = std::make_unique<engine::ScriptedAdNetwork>(drive, services.queue());
    ads = network.get();
    services.SetAds(std::move(network));
    engine::Screen::SetSize(1280, 720);
    input = &drive.AddModule<engine::InputModule>();
    drive.AddModule<engine::PhysicsWorld>();
    drive.AddModule<engine::PoolManager>();
    engine::AudioOptions silent;
    silent.enabled = false;
    drive.AddModule<engine::AudioModule>(silent);
    ui = &drive.AddModule<engine::UiModule>();
    engine::AddRenderSystem(drive, nullptr);
    drive.scenes().Add(engine::SceneFromFile("Gameplay", "Scenes/Gameplay"));
    Level::map = 1;
    Level::route = 1;
    Level::SetVehicle(0);
    Level::SetSetDrivingPopup(1);
    Level::SetDrivingMode(1);
    Level::SetGear(0);
    Level::SetAutoStartEngine(0);
  }

  MainGameplay& Start() {
    // The ads manager lives from the start of the game, with its adverts loaded.
    game::AdsManager::Instance();
    Run(0.5);
    EXPECT_TRUE(drive.scenes().LoadScene("Gameplay"));
    Run(1.0);
    g = drive.Find("Main")->GetComponent<MainGameplay>();
    return *g;
  }

  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) drive.Tick(kFrame);
  }

  InputController* Button(ButtonRole role) const {
    for (InputController* c : drive.FindObjectsOfType<InputController>(true))
      if (c->role() == role) return c;
    return nullptr;
  }

  // A finger on the button's middle, held for `hold` seconds; the button must be on screen.
  void Press(ButtonRole role, double hold = 0.1, const std::function<void()>& whileHeld = {}) {
    InputController* c = Button(role);
    ASSERT_NE(c, nullptr) << game::ButtonRoleFlag(role);
    drive.Tick(kFrame);  // a panel just shown is laid out in the next frame
    ASSERT_TRUE(c->object().activeInHierarchy()) << game::ButtonRoleFlag(role) << " not shown";
    const engine::UiRect r = c->object().GetComponent<engine::UiButton>()->canvasRect();
    const engine::Vec2 canvas{r.xMin() + r.width / 2, r.yMin() + r.height / 2};
    const int finger = input->InjectTouchDown({canvas.x, 720 - canvas.y});
    Run(hold);
    if (whileHeld) whileHeld();
    input->InjectTouchUp(finger);
    drive.Tick(kFrame);
  }

  kbtest::TempDir dir;
  engine::Engine drive;
  engine::InputModule* input = nullptr;
  engine::UiModule* ui = nullptr;
  engine::ScriptedAdNetwork* ads = nullptr;
  MainGameplay* g = nullptr;
};

TEST_F(SceneDrive, EveryDrivingButtonDoesWhatItSays) {
  MainGameplay& drive_ = Start();
  game::Vehicle& bus = *drive_.vehicle;
  game::VehicleController& controller = *drive_.vController;
  using R = ButtonRole;
  struct Case {
    ButtonRole role;
    std::function<void()> before;     // brings the button on screen where it is not
    std::function<bool()> whileHeld;  // observed with the finger still down, if set
    std::function<bool()> after;      // observed once the finger is lifted
  };
  const std::vector<Case> cases = {
      {R::StartEngine, {}, {}, [&] { return drive_.ignited_engine; }},
      {R::Accelerate, [&] { Run(1.2); }, [&] { return controller.gas == 1; },
       [&] { return controller.gas == 0; }},
      {R::Brake,
       {},
       [&] { return controller.brakeValue == 1; },
       [&] { return controller.brakeValue == 0; }},
      {R::SteerLeft,
       {},
       [&] { return controller.steer == -1; },
       [&] { return controller.steer == 0; }},
      {R::SteerRight,
       {},
       [&] { return controller.steer == 1; },
       [&] { return controller.steer == 0; }},
      {R::GearReverse,
       {},
       {},
       [&] { return drive_.gear_reverse && Shown(drive_.gear_reverse_on); }},
      {R::GearDrive, {}, {}, [&] { return !drive_.gear_reverse && Shown(drive_.gear_drive_on); }},
      {R::LightsSwitch,
       {},
       {},
       [&] { return bus.headlight_phase == 1 && Shown(drive_.sprite_low_beam_btn); }},
      {R::Wipers, {}, {}, [&] { return bus.wipers->wipering == 1; }},
      {R::Hazards, {}, {}, [&] { return bus.hazards; }},
      {R::BlinkLeft, {}, {}, [&] { return bus.leftBlinkers && !bus.hazards; }},
      {R::BlinkRight, {}, {}, [&] { return bus.rightBlinkers && !bus.leftBlinkers; }},
      {R::Horn,
       {},
       [&] { return bus.sound_horn->isPlaying(); },
       [&] { return !bus.sound_horn->isPlaying(); }},
      {R::Camera, {}, {}, [&] { return drive_.main_camera->m_currCamera == 1; }},
      {R::Pause, {}, {}, [&] { return MainGameplay::paused && Shown(drive_.Panel_Pause); }},
      {R::PauseResume, {}, {}, [&] { return !MainGameplay::paused && !Shown(drive_.Panel_Pause); }},
      {R::BusDoors,
       [&] {
         // At rest in the first stop's zone: the doors button comes up.
         for (Object* o : drive.rootObjects())
           if (engine::Transform* z = o->transform().Find("Bus_Stop"))
             if (!bus.bus_stop) bus.bus_stop = &z->object();
         bus.entered_bus_stop = true;
         drive_.ShowDoorsButton(true, false);
       },
       {},
       // The doors face shows "open" inside the doors panel, which stays away while boarding.
       [&] { return bus.bus_doors_opened && drive_.sprite_doors_open->activeSelf(); }},
      {R::ShowPlayers,
       [&] { drive_.btn_show_players_mp->SetActive(true); },
       {},
       [&] { return Shown(drive_.panel_mp_stats); }},
      {R::TutorialNext,
       [&] {
         drive_.HideMainPanels(false);
         drive_.Panel_Tutorial->SetActive(true);
       },
       {},
       [&] { return drive_.tut_page_index == 1 && Shown(drive_.tutorial_pages[1]); }},
      {R::TutorialSkip,
       {},
       {},
       [&] { return !Shown(drive_.Panel_Tutorial) && Shown(drive_.Panel_Dashboard); }},
      {R::OptionsWheels,
       [&] {
         drive_.HideMainPanels(false);
         drive_.Panel_DrivingMode->SetActive(true);
       },
       {},
       [&] { return Level::GetDrivingMode() == 2 && !Shown(drive_.Panel_DrivingMode); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(game::ButtonRoleFlag(c.role)));
    if (c.before) c.before();
    bool held = true;
    Press(c.role, 0.1, [&] { held = !c.whileHeld || c.whileHeld(); });
    EXPECT_TRUE(held) << "while held";
    EXPECT_TRUE(c.after()) << "after the press";
  }
}

TEST_F(SceneDrive, TheEndPanelsRewardsPayAfterTheirAdvert) {
  for (const bool win : {true, false}) {
    SCOPED_TRACE(win ? "bonus after a win" : "pass after a fail");
    MainGameplay& drive_ = Start();
    drive_.xp_points = win ? 200 : -520;
    Run(win ? 0 : 0.2);  // the fail comes from the drive's own check
    if (win) drive_.WinFail(true, "");
    Run(0.5);
    ads->CloseFullscreen(true);  // the interstitial at the end of the drive
    Run(6);                      // the end panel's buttons come up after five seconds
    Press(win ? ButtonRole::BonusXp : ButtonRole::PassLevel);
    Run(0.2);
    ads->CloseFullscreen(true);  // watched to the end
    Run(0.2);
    EXPECT_FALSE(Shown(drive_.timer_single_player)) << "the countdown is away at the end";
    if (win) {
      EXPECT_EQ(drive_.wf_xp->text, std::to_string(1200 * Level::bonusXp.load()));
      EXPECT_FALSE(Shown(drive_.btn_BonusXP));
    } else {
      EXPECT_EQ(drive_.wf_title->text, "ROUTE COMPLETE!");
      EXPECT_EQ(Level::GetRoutesInfo(1, 1), 2);
    }
  }
}

TEST_F(SceneDrive, ResumeGivesBackExactlyWhatThePauseHid) {
  MainGameplay& drive_ = Start();
  // Mid-boarding at a stop: the doors button is away until the third passenger sits, and
  // reverse is selected.
  Press(ButtonRole::GearReverse);
  drive_.vehicle->entered_bus_stop = true;
  drive_.Panel_Doors->SetActive(false);
  Press(ButtonRole::Pause);
  Press(ButtonRole::PauseResume);
  EXPECT_FALSE(Shown(drive_.Panel_Doors));
  EXPECT_TRUE(Shown(drive_.Panel_Dashboard));
  EXPECT_TRUE(drive_.gear_reverse) << "resume keeps the gear the player chose";

  // The back key pauses and resumes the same way.
  input->InjectKeyDown(engine::KeyCode::Escape);
  drive.Tick(kFrame);
  input->InjectKeyUp(engine::KeyCode::Escape);
  drive.Tick(kFrame);
  EXPECT_TRUE(MainGameplay::paused);
  input->InjectKeyDown(engine::KeyCode::Escape);
  drive.Tick(kFrame);
  input->InjectKeyUp(engine::KeyCode::Escape);
  drive.Tick(kFrame);
  EXPECT_FALSE(MainGameplay::paused);
  EXPECT_FALSE(Shown(drive_.Panel_Doors));
  EXPECT_TRUE(drive_.gear_reverse);

  // Over the tutorial, whose drive keeps the driving panels away until it is closed.
  drive_.HideMainPanels(false);
  drive_.Panel_Tutorial->SetActive(true);
  drive_.Pause(true);
  drive_.Pause(false);
  EXPECT_TRUE(Shown(drive_.Panel_Tutorial));
  EXPECT_FALSE(Shown(drive_.Panel_Dashboard));
}

TEST_F(SceneDrive, AFreeRideShowsNoCountdown) {
  Level::free_ride = 1;
  const MainGameplay& drive_ = Start();
  EXPECT_FALSE(Shown(drive_.timer_single_player));
  Level::free_ride = 0;
  drive.scenes().LoadScene("Gameplay");
  Run(1.0);
  EXPECT_TRUE(Shown(drive.Find("Main")->GetComponent<MainGameplay>()->timer_single_player));
}

}  // namespace
