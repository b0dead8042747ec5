#pragma once
// A multiplayer scene without a drive: the build's asset tree (for the replica templates), the
// physics world, a stand-in drive named "Main" with the player's bus, its spawn point and the
// players panel's rows, and a room's bookkeeping with eight spawn points 20 m apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/label.h"
#include "game/bus/vehicle.h"
#include "game/multiplayer/multiplayer_controller.h"
#include "game/multiplayer/multiplayer_main.h"
#include "game/multiplayer/player_gui.h"
#include "game/multiplayer/room_drive.h"
#include "game/multiplayer/room_message.h"
#include "game/profile/level.h"

namespace kbtest {

// The drive as the room's bookkeeping sees it.
class StandInDrive : public engine::Component, public game::RoomDrive {
 public:
  engine::Ref<game::Vehicle> bus;
  int spawn = -1;
  int xp = 0;
  std::vector<engine::Ref<game::PlayerGUI>> rows;

  game::Vehicle* LocalBus() const override { return bus.get(); }
  int LocalSpawn() const override { return spawn; }
  int LocalXp() const override { return xp; }
  std::vector<game::PlayerGUI*> PlayerRows() const override {
    std::vector<game::PlayerGUI*> out;
    for (const auto& r : rows) out.push_back(r.get());
    return out;
  }
};

class RoomScene : public ::testing::Test {
 protected:
  using Bytes = std::vector<std::uint8_t>;

  RoomScene() {
    engine.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
    engine.AddModule<engine::PhysicsWorld>();
    engine.AddModule<engine::AudioModule>(engine::AudioOptions{false, ""});
    game::Level::multiplayer = 1;
    engine::Object& main = engine.CreateObject("Main");
    drive = &main.AddComponent<StandInDrive>();
    for (int i = 0; i < 8; ++i) {
      engine::Object& row = engine.CreateObject("row" + std::to_string(i));
      auto& gui = row.AddComponent<game::PlayerGUI>();
      gui.name = &engine.CreateObject("name").AddComponent<engine::UiLabel>();
      gui.xps = &engine.CreateObject("xps").AddComponent<engine::UiLabel>();
      drive->rows.push_back(&gui);
    }
    mp = MakeRoom(main, 8);
  }

  // A room's bookkeeping with `points` spawn points along x, 20 m apart.
  game::MultiplayerMain* MakeRoom(engine::Object& main, int points) {
    engine::Object& o = engine.CreateObject("mp_map");
    auto& m = o.AddComponent<game::MultiplayerMain>();
    for (int i = 0; i < points; ++i) {
      engine::Object& p = engine.CreateObject("SpawnPoint" + std::to_string(i));
      p.transform().SetPosition({20.0f * static_cast<float>(i), 0, 0});
      m.SpawnPoints.push_back(&p);
    }
    m.main = &main;
    return &m;
  }

  // The player's own bus, at a place.
  game::Vehicle& LocalBus(const engine::Vec3& at) {
    engine::Object& o = engine.CreateObject("Bus");
    o.transform().SetPosition(at);
    auto& v = o.AddComponent<game::Vehicle>();
    drive->bus = &v;
    return v;
  }

  void Announce(const std::string& who, int bus, int spawn) {
    mp->OnMessageReceived(who, game::AnnounceMessage(bus, spawn));
  }

  // Hands a message to the bookkeeping and to every replica, as the room's line does.
  void Deliver(const std::string& who, const Bytes& bytes) {
    mp->OnMessageReceived(who, bytes);
    for (int r = 0; r < mp->players_index; ++r)
      if (game::MultiplayerController* c = mp->Replica(r)) c->OnMessageReceived(who, bytes);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }

  engine::Engine engine;
  StandInDrive* drive = nullptr;
  game::MultiplayerMain* mp = nullptr;
};

}  // namespace kbtest
