#include "app/room_session.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/room_address.h"
#include "engine/net/room_module.h"
#include "game/bus/vehicle.h"
#include "game/multiplayer/multiplayer_controller.h"
#include "game/multiplayer/multiplayer_main.h"
#include "game/multiplayer/room_drive.h"
#include "game/multiplayer/room_link.h"
#include "game/profile/level.h"

namespace app {
namespace {

// Wall seconds a guest waits at the room's close for the others' goodbyes.
constexpr double kGoodbyeWait = 1.5;
// Wall seconds a host goes on relaying at its close while its guests take their leave.
constexpr double kClosingWait = 3.0;

std::string Pose(const char* what, const std::string& name, const engine::Vec3& p) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s: name=%s x=%.2f y=%.2f z=%.2f", what, name.c_str(), p.x, p.y,
                p.z);
  return buf;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const auto s = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

}  // namespace

std::unique_ptr<RoomSession> RoomSession::Open(engine::Engine& engine,
                                               engine::net::RoomService& rooms, const Options& o,
                                               std::string& error) {
  if (o.hosting()) {
    engine::net::HostOptions h;
    h.port = static_cast<std::uint16_t>(*o.hostPort);
    const std::string name = game::Level::GetMultiplayerUsername() + "'s room";
    if (!rooms.Host(h, name, error)) return nullptr;
    // The map byte: every guest starts its drive on the host's map.
    const std::uint8_t map = static_cast<std::uint8_t>(o.map.value_or(0));
    rooms.room()->SetInfo(std::vector<std::uint8_t>{map});
    return std::unique_ptr<RoomSession>(new RoomSession(engine, rooms, o.headless, o.headless));
  }
  const auto at = engine::net::ParseRoomAddress(o.join, error);
  if (!at) return nullptr;
  engine::net::JoinOptions j;
  j.host = at->host;
  j.port = at->port;
  if (!rooms.Join(j, error)) return nullptr;
  if (o.map)
    engine::Log::Info("--map: a guest drives the host's map; " + std::to_string(*o.map) +
                      " is used only if the host chose it");
  return std::unique_ptr<RoomSession>(new RoomSession(engine, rooms, false, o.headless));
}

void RoomSession::AfterFrame() {
  if (!dedicated_) return;
  if (engine::net::Room* room = rooms_.room())
    while (room->Poll()) {
    }
}

bool RoomSession::EndsRun() const {
  const engine::net::Room* room = rooms_.room();
  if (!room || room->hosting() || !headless_) return false;
  return room->closing() || room->state() == engine::net::RoomState::Closed;
}

void RoomSession::TakeLeave(double waitSeconds) {
  engine::net::Room* room = rooms_.room();
  game::RoomLink* link = engine_.FindObjectOfType<game::RoomLink>();
  if (link) link->SendFinalState();
  room->SayGoodbye();
  if (!link || !room->closing()) return;
  const game::MultiplayerMain* mp = link->mp_main.get();
  const auto allGone = [&] {
    for (int r = 0; mp && r < mp->players_index; ++r)
      if (!link->saidGoodbye(mp->players[r][0])) return false;
    return true;
  };
  // Everyone is leaving at once: hear each one's last pose and goodbye, and stop right
  // there, before their leaving takes their replicas away.
  const auto begun = std::chrono::steady_clock::now();
  while (!allGone() &&
         std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count() <
             waitSeconds) {
    room->Service();
    while (!allGone())
      if (auto e = room->Poll())
        link->Handle(*e);
      else
        break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!allGone())
    engine::Log::Warning("room: not every player said goodbye before the room closed");
}

std::vector<std::string> RoomSession::Finish(bool stats, double wallSeconds) {
  engine::net::Room* room = rooms_.room();
  if (!room) return {};
  std::vector<std::string> lines;
  if (room->hosting()) {
    room->BeginClosing();
    room->Service();
    lines = Lines(stats, wallSeconds);
    rooms_.Leave(kClosingWait);
    return lines;
  }
  TakeLeave(kGoodbyeWait);
  // No frame follows: each replica stands where its bus was last reported.
  if (const auto* mp = engine_.FindObjectOfType<game::MultiplayerMain>())
    for (int r = 0; r < mp->players_index; ++r)
      if (game::MultiplayerController* c = mp->Replica(r)) c->Settle();
  lines = Lines(stats, wallSeconds);
  rooms_.Leave(0.5);
  return lines;
}

std::vector<std::string> RoomSession::Lines(bool stats, double wallSeconds) const {
  const engine::net::Room* room = rooms_.room();
  const game::MultiplayerMain* mp = engine_.FindObjectOfType<game::MultiplayerMain>();
  int players = 0, replicas = 0;
  if (dedicated_) {
    players = static_cast<int>(room->participants().size());
  } else if (mp) {
    players = mp->players_index;
    for (int r = 0; r < mp->players_index; ++r) replicas += mp->Replica(r) != nullptr;
  }
  const engine::net::RoomStats& s = room->stats();
  std::vector<std::string> lines;
  char buf[200];
  std::snprintf(
      buf, sizeof buf, "multiplayer: players=%d replicas=%d sent=%llu received=%llu dropped=%llu",
      players, replicas, static_cast<unsigned long long>(s.sent),
      static_cast<unsigned long long>(s.received), static_cast<unsigned long long>(s.dropped));
  lines.push_back(buf);
  const engine::Object* main = mp ? mp->main.get() : nullptr;
  const game::RoomDrive* drive = main ? main->GetComponent<game::RoomDrive>() : nullptr;
  if (const game::Vehicle* bus = drive ? drive->LocalBus() : nullptr)
    lines.push_back(
        Pose("bus", game::Level::GetMultiplayerUsername(), bus->transform().position()));
  for (int r = 0; mp && r < mp->players_index; ++r)
    if (const game::MultiplayerController* c = mp->Replica(r)) {
      const std::string& name = mp->players[r][1].empty() ? mp->players[r][0] : mp->players[r][1];
      lines.push_back(Pose("replica", name, c->transform().position()));
    }
  if (stats) {
    const double seconds = wallSeconds > 0 ? wallSeconds : 1;
    std::snprintf(buf, sizeof buf,
                  "stats: room bytes_sent=%llu bytes_received=%llu bytes_per_s_out=%.0f "
                  "bytes_per_s_in=%.0f cpu_s=%.2f wall_s=%.1f",
                  static_cast<unsigned long long>(s.bytesSent),
                  static_cast<unsigned long long>(s.bytesReceived), s.bytesSent / seconds,
                  s.bytesReceived / seconds, CpuSeconds(), wallSeconds);
    lines.push_back(buf);
  }
  return lines;
}

}  // namespace app
