// Every bus of the fleet can be driven from the keyboard in the real gameplay scene: the keys
// press the on-screen buttons, and the bus starts, pulls away, turns and stops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/rendering.h"
#include "engine/ui/ui_module.h"
#include "game/bus/vehicle_controller.h"
#include "game/profile/level.h"
#include "game/gameplay/main_gameplay.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::KeyCode;

class KeyboardDrive : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    drive.AddModule<engine::PlatformModule>(dir.path());
    drive.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
    drive.AddModule<engine::PreferenceStore>(dir / "profile.sqlite");
    engine::Screen::SetSize(1280, 720);
    input = &drive.AddModule<engine::InputModule>();
    drive.AddModule<engine::PhysicsWorld>();
    drive.AddModule<engine::PoolManager>();
    engine::AudioOptions silent;
    silent.enabled = false;
    drive.AddModule<engine::AudioModule>(silent);
    drive.AddModule<engine::UiModule>();
    engine::AddRenderSystem(drive, nullptr);
    drive.scenes().Add(engine::SceneFromFile("Gameplay", "Scenes/Gameplay"));
    // A player who has chosen the steering buttons and the automatic gearbox before, on the
    // first career route of the first city.
    game::Level::map = 1;
    game::Level::route = 1;
    game::Level::SetVehicle(GetParam());
    game::Level::SetSetDrivingPopup(1);
    game::Level::SetDrivingMode(1);
    game::Level::SetGear(0);
    game::Level::SetAutoStartEngine(0);
  }

  void Hold(KeyCode key, double seconds) {
    input->InjectKeyDown(key);
    Run(seconds);
    input->InjectKeyUp(key);
    Run(1.0 / 60.0);
  }
  void Tap(KeyCode key) { Hold(key, 0.1); }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) drive.Tick(1.0 / 60.0);
  }

  kbtest::TempDir dir;
  engine::Engine drive;
  engine::InputModule* input = nullptr;
};

TEST_P(KeyboardDrive, StartsPullsAwayTurnsAndStops) {
  ASSERT_TRUE(drive.scenes().LoadScene("Gameplay"));
  Run(1.0);
  engine::Object* main = drive.Find("Main");
  ASSERT_NE(main, nullptr);
  const auto* gameplay = main->GetComponent<game::MainGameplay>();
  ASSERT_TRUE(gameplay->vController);
  game::VehicleController& bus = *gameplay->vController;
  engine::Transform& body = bus.transform();
  const engine::Vec3 start = body.position();
  const float startYaw = body.eulerAngles().y;

  Tap(KeyCode::E);  // engine start releases the hand brake
  Run(1.2);
  Hold(KeyCode::W, 8.0);
  EXPECT_GT(bus.vehicleSpeed, 12.0f) << "accelerating for 8 s";
  const engine::Vec3 moved = body.position() - start;
  EXPECT_GT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 10.0f);

  input->InjectKeyDown(KeyCode::W);
  Hold(KeyCode::A, 2.5);  // steer left while keeping the throttle
  input->InjectKeyUp(KeyCode::W);
  const float turned = std::remainder(body.eulerAngles().y - startYaw, 360.0f);
  EXPECT_LT(turned, -3.0f) << "steering left turns the bus anticlockwise seen from above";

  Hold(KeyCode::S, 6.0);
  EXPECT_LT(std::abs(bus.vehicleSpeed), 1.0f) << "the brake brings the bus to rest";
}

INSTANTIATE_TEST_SUITE_P(Fleet, KeyboardDrive, ::testing::Range(0, 20),
                         [](const auto& info) { return "bus" + std::to_string(info.param); });

}  // namespace
