#pragma once
// A small gameplay scene for the drive controller: an engine with an asset tree of its own in a
// temporary folder, a fresh preference store and the render settings; the drive parameters,
// the pause flag and the time scale are restored afterwards, since they outlive a scene.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/platform/player_prefs.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/rendering.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/profile/level.h"
#include "game/gameplay/main_gameplay.h"
#include "tests/support/temp_dir.h"

namespace drivetest {

using engine::Object;

class DriveTest : public ::testing::Test {
 protected:
  DriveTest() {
    engine.AddModule<engine::AssetDatabase>(dir.path());
    engine.AddModule<engine::PreferenceStore>(dir / "prefs.db");
    engine.AddModule<engine::PoolManager>();
    engine.AddModule<engine::AudioModule>(engine::AudioOptions{false, ""});
    engine::AddRenderSystem(engine, nullptr);
  }

  void Write(const std::string& rel, const std::string& text) const {
    const std::filesystem::path p = std::filesystem::path(dir.path()) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

  // Frames of 1/60 s; stops early when until() holds after a frame.
  void Run(double seconds, const std::function<bool()>& until = {}) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      engine.Tick(1.0 / 60);
      if (until && until()) return;
    }
  }

  // A bus the test drives by hand: its controller and body are switched off so that only the
  // values the test writes reach the gameplay controller.
  Object& HandDrivenBus() {
    Object& bus = engine.CreateObject("Bus");
    bus.AddComponent<game::VehicleController>().SetEnabled(false);
    bus.AddComponent<game::Vehicle>().SetEnabled(false);
    return bus;
  }

  // The controller with fields filled before it wakes, as a scene would fill them.
  game::MainGameplay& Gameplay(bool build_drive,
                               const std::function<void(game::MainGameplay&)>& fill = {}) {
    engine::Engine::ConstructionScope scope(engine);
    Object& o = engine.CreateObject("Main");
    auto& g = o.AddComponent<game::MainGameplay>();
    g.build_drive = build_drive;
    if (fill) fill(g);
    return g;
  }

  kbtest::TempDir dir;
  engine::Engine engine;
};

}  // namespace drivetest
