#include "replay_game.h"

#include <fstream>

#include "app/build_list.h"
#include "app/drive_options.h"
#include "engine/assets/asset_database.h"
#include "engine/audio/audio_module.h"
#include "engine/input/input_module.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_replay.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/rendering.h"
#include "engine/services/house_ad_screen.h"
#include "engine/services/services_module.h"
#include "engine/ui/ui_module.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/gameplay/main_gameplay.h"

namespace kbtest {

ReplayGame::ReplayGame(const app::Options& drive, const std::string& recordTo,
                       std::optional<std::vector<engine::RecordedEvent>> replay) {
  engine::EngineOptions options;
  options.seed = drive.seed;
  engine_ = std::make_unique<engine::Engine>(options);
  engine::Engine& e = *engine_;
  e.AddModule<engine::PlatformModule>(dir_.path());
  e.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
  e.AddModule<engine::PreferenceStore>(dir_ / "profile.sqlite");
  app::ApplyDriveOptions(drive);
  auto& services = e.AddModule<engine::ServicesModule>(
      e, engine::LoadServiceSettings(std::string(KB_ASSET_DIR) + "/Settings/default_settings.json",
                                     false));
  services.InstallLocalServices(dir_.path(), {.headless = true, .seed = drive.seed});
  if (replay) replay_ = &e.AddModule<engine::InputReplay>(std::move(*replay));
  input_ = &e.AddModule<engine::InputModule>();
  if (!recordTo.empty())
    recorder_ =
        &e.AddModule<engine::InputRecorder>(*input_, std::make_unique<std::ofstream>(recordTo));
  e.AddModule<engine::PhysicsWorld>();
  e.AddModule<engine::PoolManager>();
  e.AddModule<engine::AudioModule>(engine::AudioOptions{false, ""});
  e.AddModule<engine::UiModule>();
  engine::CreateHouseAdScreen(e);
  engine::AddRenderSystem(e, nullptr);
  app::RegisterBuildList(e);
  result_ = std::make_unique<app::DriveResult>(e);
  e.scenes().LoadScene(app::StartScene(drive));
  e.Tick(0);
}

ReplayGame::~ReplayGame() {
  engine_.reset();
}

void ReplayGame::Frame() {
  engine_->Tick(1.0 / 60.0);
  ++frames_;
}

bool ReplayGame::RunToReplayEnd(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Frame();
    if (replay_ && replay_->ended()) return true;
  }
  return false;
}

bool ReplayGame::FinishRecording() {
  return recorder_ && recorder_->Finish();
}

std::optional<engine::Vec3> ReplayGame::BusPosition() const {
  const auto* m = engine_->FindObjectOfType<game::MainGameplay>();
  if (!m || !m->vController) return std::nullopt;
  return m->vController->transform().position();
}

std::optional<float> ReplayGame::BusDistance() const {
  const auto* m = engine_->FindObjectOfType<game::MainGameplay>();
  if (!m || !m->vehicle) return std::nullopt;
  return m->vehicle->distance;
}

}  // namespace kbtest
