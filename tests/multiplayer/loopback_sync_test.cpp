// Two players in one scene, each with a room of their own on loopback (a host relays between
// them): each one's line to the room tells the room where its bus is, and each one's replica
// of the other follows that bus and settles where it stops. A participant who leaves takes
// its replica with it.
#include <chrono>
#include <thread>

#include "engine/platform/player_prefs.h"
#include "game/multiplayer/room_link.h"
#include "room_fixture.h"
#include "tests/net/room_pump.h"
#include "tests/support/temp_dir.h"

namespace kbtest {
namespace {

class LoopbackSync : public RoomScene {
 protected:
  struct Side {
    StandInDrive* drive = nullptr;
    game::MultiplayerMain* mp = nullptr;
    game::RoomLink* link = nullptr;
    game::Vehicle* bus = nullptr;
    std::unique_ptr<engine::net::Room> room;
  };

  LoopbackSync() { engine.AddModule<engine::PreferenceStore>(dir / "prefs.db"); }

  Side MakeSide(const std::string& name, const engine::Vec3& at, int spawn) {
    Side s;
    engine::Object& main = engine.CreateObject(name);
    s.drive = &main.AddComponent<StandInDrive>();
    s.drive->spawn = spawn;
    engine::Object& bus = engine.CreateObject(name + "_bus");
    bus.transform().SetPosition(at);
    s.bus = &bus.AddComponent<game::Vehicle>();
    s.drive->bus = s.bus;
    s.mp = MakeRoom(main, 8);
    s.room = LoopbackGuest(*host);
    s.link = &s.mp->object().AddComponent<game::RoomLink>();
    s.link->room_override = s.room.get();
    return s;
  }

  // Frames of 1/60 s of game time, the host relaying between them, paced loosely to the wall
  // clock so that the network has its moment.
  void Run(double seconds, const std::function<void()>& eachFrame = {}) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      host->Service();
      while (host->Poll()) {
      }
      for (Side* s : {&a, &b}) s->room->Service();
      if (eachFrame) eachFrame();
      engine.Tick(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

  static float Gap(const Side& viewer, const Side& other) {
    const game::MultiplayerController* r = viewer.mp->Replica(0);
    return r ? glm::distance(r->transform().position(), other.bus->transform().position()) : 1e9f;
  }

  // The frames run faster than the wall clock: the host's flood guard is set wide for them.
  static engine::net::HostOptions Wide() {
    engine::net::HostOptions o;
    o.messagesPerSecond = 1e6;
    o.bytesPerSecond = 1e9;
    return o;
  }

  TempDir dir;
  std::unique_ptr<engine::net::Room> host = LoopbackHost(Wide());
  Side a, b;
};

TEST_F(LoopbackSync, EachReplicaFollowsTheOtherBusAndSettlesWhereItStops) {
  ASSERT_TRUE(host);
  a = MakeSide("MainA", {0, 0, 0}, 0);
  b = MakeSide("MainB", {300, 0, 0}, 3);
  // Both buses drive at 10 m/s for three seconds, each its own way.
  Run(3, [&] {
    const float dt = 1.0f / 60;
    a.bus->transform().SetPosition(a.bus->transform().position() + engine::Vec3(10 * dt, 0, 0));
    b.bus->transform().SetPosition(b.bus->transform().position() + engine::Vec3(0, 0, 10 * dt));
  });
  ASSERT_EQ(a.mp->players_index, 1) << "A has no replica of B";
  ASSERT_EQ(b.mp->players_index, 1) << "B has no replica of A";
  EXPECT_EQ(a.mp->players[0][0], b.room->selfId());
  EXPECT_EQ(a.mp->spawns[0], 3) << "the replica started at B's own spawn point";
  // On the move the smoothing lags a little behind.
  EXPECT_LT(Gap(a, b), 3.0f);
  EXPECT_LT(Gap(b, a), 3.0f);
  // Stopped, each settles on the other's bus.
  Run(1.5);
  EXPECT_LT(Gap(a, b), 0.05f);
  EXPECT_LT(Gap(b, a), 0.05f);
  EXPECT_EQ(a.room->stats().dropped + b.room->stats().dropped, 0u);

  // B leaves: A's replica of it goes.
  LeaveWhilePumping(*b.room, {{host.get(), nullptr}});
  b.link->room_override = nullptr;
  for (int i = 0; i < 200 && a.mp->players_index > 0; ++i) Run(1.0 / 60);
  EXPECT_EQ(a.mp->players_index, 0);
}

}  // namespace
}  // namespace kbtest
