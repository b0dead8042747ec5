#pragma once
// What the ENet host and guest share: the library's start and end, the host handle, the
// event queue with its bound, the counters, and sending one frame. Internal to engine/net.
#include <enet/enet.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/net/room.h"

namespace engine::net::detail {

inline constexpr enet_uint8 kReliableChannel = 0;
inline constexpr enet_uint8 kSequencedChannel = 1;
inline constexpr std::size_t kChannels = 2;
// The data of a disconnection that was meant (a goodbye); a timeout carries 0.
inline constexpr enet_uint32 kLeaveData = 1;

using SteadyClock = std::chrono::steady_clock;

inline double SecondsSince(SteadyClock::time_point t) {
  return std::chrono::duration<double>(SteadyClock::now() - t).count();
}

// ENet's start and end of use; harmless to pair more than once.
class EnetLibrary {
 public:
  EnetLibrary() : ok_(enet_initialize() == 0) {}
  ~EnetLibrary() {
    if (ok_) enet_deinitialize();
  }
  EnetLibrary(const EnetLibrary&) = delete;
  EnetLibrary& operator=(const EnetLibrary&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

struct HostDeleter {
  void operator()(ENetHost* h) const { enet_host_destroy(h); }
};
using HostHandle = std::unique_ptr<ENetHost, HostDeleter>;

inline std::string AddressText(const ENetAddress& a) {
  char ip[64] = "?";
  enet_address_get_host_ip(&a, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(a.port);
}

// Queues one frame to a peer on the channel of its delivery; false when ENet refused it.
inline bool SendFrame(ENetPeer* peer, std::span<const std::uint8_t> frame, Delivery delivery) {
  const bool reliable = delivery == Delivery::Reliable;
  ENetPacket* p =
      enet_packet_create(frame.data(), frame.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (!p) return false;
  if (enet_peer_send(peer, reliable ? kReliableChannel : kSequencedChannel, p) != 0) {
    enet_packet_destroy(p);
    return false;
  }
  return true;
}

// Events waiting for the game, bounded: when full, new messages are dropped (and counted);
// joins, leaves and the room's own news always find a place, since losing one would leave
// the game with a wrong picture of the room.
class EventQueue {
 public:
  void Push(RoomEvent e, RoomStats& stats) {
    if (e.kind == RoomEvent::Kind::Message && events_.size() >= kMaxQueuedEvents) {
      ++stats.dropped;
      return;
    }
    events_.push_back(std::move(e));
  }
  std::optional<RoomEvent> Pop() {
    if (events_.empty()) return std::nullopt;
    RoomEvent e = std::move(events_.front());
    events_.pop_front();
    return e;
  }

 private:
  std::deque<RoomEvent> events_;
};

// Adds what ENet counted on the wire since the last call to the room's byte counts.
inline void TakeWireCounts(ENetHost& h, RoomStats& stats) {
  stats.bytesSent += h.totalSentData;
  stats.bytesReceived += h.totalReceivedData;
  h.totalSentData = 0;
  h.totalReceivedData = 0;
}

}  // namespace engine::net::detail
