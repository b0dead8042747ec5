#pragma once
// Rooms on loopback in one process: services them all until a condition holds (or a wall
// time runs out), and collects what each one hears.
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/enet_room.h"

namespace kbtest {

struct Heard {
  std::vector<engine::net::RoomEvent> events;
  // The first event of a kind from a participant; null when none.
  const engine::net::RoomEvent* Find(engine::net::RoomEvent::Kind kind,
                                     const std::string& who = "") const {
    for (const auto& e : events)
      if (e.kind == kind && (who.empty() || e.participant == who)) return &e;
    return nullptr;
  }
  int Count(engine::net::RoomEvent::Kind kind) const {
    int n = 0;
    for (const auto& e : events) n += e.kind == kind;
    return n;
  }
};

// Services every room and drains its events into its Heard until `done` (checked after each
// round) or `seconds` of wall time. True when `done` held.
inline bool PumpUntil(std::initializer_list<std::pair<engine::net::Room*, Heard*>> rooms,
                      const std::function<bool()>& done, double seconds = 5) {
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
         seconds) {
    for (auto [room, heard] : rooms) {
      if (!room) continue;
      room->Service();
      while (auto e = room->Poll())
        if (heard) heard->events.push_back(std::move(*e));
    }
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Leaves `room` (on a thread of its own, as if it were another process) while the others go
// on being serviced, so that the host hears the goodbye and the leave.
inline void LeaveWhilePumping(engine::net::Room& room,
                              std::initializer_list<std::pair<engine::net::Room*, Heard*>> others) {
  std::atomic<bool> done = false;
  std::thread t([&] {
    room.Leave(2.0);
    done = true;
  });
  PumpUntil(
      others, [&] { return done.load(); }, 3);
  t.join();
}

// A host on a free loopback port.
inline std::unique_ptr<engine::net::Room> LoopbackHost(engine::net::HostOptions o = {}) {
  o.port = 0;
  o.bindAddress = "127.0.0.1";
  std::string error;
  return engine::net::HostRoom(o, error);
}

inline std::uint16_t PortOf(const engine::net::Room& room) {
  const std::string a = room.address();
  return static_cast<std::uint16_t>(std::stoi(a.substr(a.rfind(':') + 1)));
}

inline std::unique_ptr<engine::net::Room> LoopbackGuest(const engine::net::Room& host,
                                                        double timeoutSeconds = 5) {
  engine::net::JoinOptions o;
  o.host = "127.0.0.1";
  o.port = PortOf(host);
  o.connectSeconds = 3;
  o.timeoutSeconds = timeoutSeconds;
  std::string error;
  return engine::net::JoinRoom(o, error);
}

}  // namespace kbtest
