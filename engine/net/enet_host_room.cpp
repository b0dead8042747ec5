// The host of a room over ENet: takes guests in (at most the seats it has), welcomes each with
// its identifier, its seat, the room's info and what everyone there has kept, relays every
// message to the others stamped with its sender, and drops a guest that floods it or speaks
// out of turn.
#include <algorithm>
#include <map>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/enet_common.h"
#include "engine/net/enet_room.h"
#include "engine/net/flood_guard.h"
#include "engine/net/room_wire.h"

namespace engine::net {
namespace {

using namespace detail;

// A guest whose frames the host keeps refusing is not a Kerbside guest worth keeping.
constexpr int kRefusalsBeforeDrop = 16;

class EnetHostRoom final : public Room {
 public:
  explicit EnetHostRoom(const HostOptions& o) : options_(o), start_(SteadyClock::now()) {}

  // Takes the port; false, with the reason, when it cannot.
  bool Open(std::string& error) {
    if (!lib_.ok()) {
      error = "the network library did not start";
      return false;
    }
    ENetAddress at{};
    at.host = ENET_HOST_ANY;
    at.port = options_.port;
    if (!options_.bindAddress.empty() &&
        enet_address_set_host(&at, options_.bindAddress.c_str()) != 0) {
      error = "no address '" + options_.bindAddress + "' to host on";
      return false;
    }
    // One more peer than seats, so that the one too many hears that the room is full.
    const auto peers = static_cast<std::size_t>(std::clamp(options_.maxGuests, 0, kMaxGuests)) + 1;
    host_.reset(enet_host_create(&at, peers, kChannels, 0, 0));
    if (!host_) {
      error = "port " + std::to_string(options_.port) + " is taken or cannot be had";
      return false;
    }
    // The port actually bound: the one asked for, or the system's choice for 0.
    ENetAddress bound{};
    if (enet_socket_get_address(host_->socket, &bound) == 0) host_->address.port = bound.port;
    address_ = "*:" + std::to_string(host_->address.port);
    return true;
  }

  ~EnetHostRoom() override {
    for (auto& [peer, g] : guests_) enet_peer_disconnect_now(peer, kLeaveData);
  }

  bool hosting() const override { return true; }
  RoomState state() const override { return closed_ ? RoomState::Closed : RoomState::Open; }
  const std::string& selfId() const override { return self_; }
  int seat() const override { return 0; }
  std::vector<std::string> participants() const override {
    std::vector<const Guest*> in;
    for (const auto& [peer, g] : guests_)
      if (g.welcomed) in.push_back(&g);
    std::sort(in.begin(), in.end(), [](const Guest* a, const Guest* b) { return a->n < b->n; });
    std::vector<std::string> ids;
    for (const Guest* g : in) ids.push_back(g->id);
    return ids;
  }
  std::string address() const override { return address_; }

  bool Send(std::span<const std::uint8_t> bytes, Delivery delivery, bool keep) override {
    if (closed_ || bytes.empty() || bytes.size() > kMaxMessageBytes) return false;
    const Bytes frame = wire::RelayedFrame(self_, bytes);
    for (auto& [peer, g] : guests_)
      if (g.welcomed) SendFrame(peer, frame, delivery);
    if (keep && delivery == Delivery::Reliable)
      own_kept_[bytes[0]] = Bytes(bytes.begin(), bytes.end());
    ++stats_.sent;
    return true;
  }

  void SetInfo(std::span<const std::uint8_t> bytes) override {
    info_ = Bytes(bytes.begin(), bytes.end());
    const Bytes frame = wire::InfoFrame(bytes);
    for (auto& [peer, g] : guests_)
      if (g.welcomed) SendFrame(peer, frame, Delivery::Reliable);
  }
  const std::optional<Bytes>& info() const override { return info_; }

  void Service() override {
    if (closed_) return;
    ENetEvent ev;
    while (enet_host_service(host_.get(), &ev, 0) > 0) {
      switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
          Admit(ev.peer, ev.data);
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          Receive(ev.peer, ev.channelID, std::span(ev.packet->data, ev.packet->dataLength));
          enet_packet_destroy(ev.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          Gone(ev.peer,
               ev.data == kLeaveData ? wire::LeftReason::Left : wire::LeftReason::TimedOut);
          break;
        default:
          break;
      }
    }
    enet_host_flush(host_.get());
    TakeWireCounts(*host_, stats_);
  }

  std::optional<RoomEvent> Poll() override { return queue_.Pop(); }

  void BeginClosing() override {
    if (closing_ || closed_) return;
    closing_ = true;
    const Bytes frame = wire::ClosingFrame();
    for (auto& [peer, g] : guests_)
      if (g.welcomed) SendFrame(peer, frame, Delivery::Reliable);
    enet_host_flush(host_.get());
  }

  void SayGoodbye() override {}
  bool closing() const override { return closing_; }

  void Leave(double waitSeconds) override {
    if (closed_) return;
    BeginClosing();
    // The guests say goodbye and go; relay what they still send until they have.
    const auto begun = SteadyClock::now();
    while (!guests_.empty() && SecondsSince(begun) < waitSeconds) {
      Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (auto& [peer, g] : guests_) enet_peer_disconnect_now(peer, kLeaveData);
    guests_.clear();
    enet_host_flush(host_.get());
    TakeWireCounts(*host_, stats_);
    closed_ = true;
  }

  const RoomStats& stats() const override { return stats_; }
  void CountDropped() override { ++stats_.dropped; }

 private:
  struct Guest {
    std::string id;
    int n = 0;  // the number in the identifier: the order of coming
    int seat = 0;
    bool welcomed = false;
    std::map<std::uint8_t, Bytes> kept;  // by the message's first byte
    FloodGuard messages{0}, bytes{0};
    int refusals = 0;
  };

  double Now() const { return SecondsSince(start_); }

  int WelcomedCount() const {
    return static_cast<int>(std::count_if(guests_.begin(), guests_.end(),
                                          [](const auto& kv) { return kv.second.welcomed; }));
  }

  int FreeSeat() const {
    for (int s = 1; s <= kMaxGuests; ++s) {
      const bool taken = std::any_of(guests_.begin(), guests_.end(), [s](const auto& kv) {
        return kv.second.welcomed && kv.second.seat == s;
      });
      if (!taken) return s;
    }
    return -1;
  }

  void Admit(ENetPeer* peer, enet_uint32 data) {
    const std::string from = AddressText(peer->address);
    if (data != wire::kConnectData) {
      Log::Warning("room: refused " + from + ": not a Kerbside room's guest");
      enet_peer_disconnect_now(peer, 0);
      return;
    }
    const int limit = std::clamp(options_.maxGuests, 0, kMaxGuests);
    const int seat = FreeSeat();
    if (closing_ || WelcomedCount() >= limit || seat < 0) {
      Log::Warning("room: refused " + from + ": " +
                   (closing_ ? "the room is closing"
                             : "the room is full (" + std::to_string(limit) + " guests)"));
      SendFrame(peer, wire::FullFrame(), Delivery::Reliable);
      enet_peer_disconnect_later(peer, 0);
      return;
    }
    const auto timeoutMs = static_cast<enet_uint32>(options_.timeoutSeconds * 1000);
    enet_peer_timeout(peer, 32, std::min<enet_uint32>(timeoutMs, 2000), timeoutMs);
    Guest g;
    g.n = ++last_n_;
    g.id = "p" + std::to_string(g.n);
    g.seat = seat;
    g.welcomed = true;
    g.messages = FloodGuard(options_.messagesPerSecond);
    g.bytes = FloodGuard(options_.bytesPerSecond);
    SendFrame(peer,
              wire::WelcomeFrame(g.id, static_cast<std::uint8_t>(seat), info_ ? *info_ : Bytes{}),
              Delivery::Reliable);
    // Everyone already there, with what each kept, in the order of its kinds.
    SendFrame(peer, wire::JoinedFrame(self_), Delivery::Reliable);
    for (const auto& [kind, m] : own_kept_)
      SendFrame(peer, wire::RelayedFrame(self_, m), Delivery::Reliable);
    for (const std::string& id : participants())
      for (auto& [other, o] : guests_)
        if (o.id == id) {
          SendFrame(peer, wire::JoinedFrame(o.id), Delivery::Reliable);
          for (const auto& [kind, m] : o.kept)
            SendFrame(peer, wire::RelayedFrame(o.id, m), Delivery::Reliable);
        }
    const Bytes joined = wire::JoinedFrame(g.id);
    for (auto& [other, o] : guests_)
      if (o.welcomed) SendFrame(other, joined, Delivery::Reliable);
    Log::Info("room: " + g.id + " joined from " + from + " (seat " + std::to_string(seat) + ")");
    queue_.Push({RoomEvent::Kind::Joined, g.id, {}, ""}, stats_);
    guests_[peer] = std::move(g);
  }

  void Drop(ENetPeer* peer, Guest& g, const std::string& why) {
    Log::Warning("room: dropped " + g.id + " (" + AddressText(peer->address) + "): " + why);
    enet_peer_disconnect_now(peer, 0);
    Gone(peer, wire::LeftReason::Dropped);
  }

  void Receive(ENetPeer* peer, enet_uint8 channel, std::span<const std::uint8_t> bytes) {
    const auto it = guests_.find(peer);
    if (it == guests_.end()) {
      ++stats_.dropped;  // a refused peer still talking
      return;
    }
    Guest& g = it->second;
    const double now = Now();
    if (!g.messages.Take(1, now) || !g.bytes.Take(static_cast<double>(bytes.size()), now)) {
      ++stats_.dropped;
      Drop(peer, g, "it floods the room");
      return;
    }
    auto parsed = wire::Parse(bytes, /*fromHost=*/false);
    if (const auto* refused = std::get_if<wire::Refused>(&parsed)) {
      ++stats_.dropped;
      if (++g.refusals == 1)
        Log::Warning("room: " + g.id + " sent " + refused->why + "; it was dropped");
      if (g.refusals >= kRefusalsBeforeDrop) Drop(peer, g, "it keeps sending what is not a frame");
      return;
    }
    const wire::Frame& f = std::get<wire::Frame>(parsed);
    const Delivery delivery =
        channel == kReliableChannel ? Delivery::Reliable : Delivery::Sequenced;
    if (f.kind == wire::Kind::Goodbye) {
      const Bytes leaving = wire::LeavingFrame(g.id);
      for (auto& [other, o] : guests_)
        if (other != peer && o.welcomed) SendFrame(other, leaving, Delivery::Reliable);
      queue_.Push({RoomEvent::Kind::Leaving, g.id, {}, ""}, stats_);
      return;
    }
    ++stats_.received;
    const Bytes relayed = wire::RelayedFrame(g.id, f.payload);
    for (auto& [other, o] : guests_)
      if (other != peer && o.welcomed) SendFrame(other, relayed, delivery);
    if (f.keep && delivery == Delivery::Reliable) g.kept[f.payload[0]] = f.payload;
    queue_.Push({RoomEvent::Kind::Message, g.id, f.payload, ""}, stats_);
  }

  void Gone(ENetPeer* peer, wire::LeftReason reason) {
    const auto it = guests_.find(peer);
    if (it == guests_.end()) return;
    const Guest g = std::move(it->second);
    guests_.erase(it);
    if (!g.welcomed) return;
    const Bytes left = wire::LeftFrame(g.id, reason);
    for (auto& [other, o] : guests_)
      if (o.welcomed) SendFrame(other, left, Delivery::Reliable);
    const char* why = reason == wire::LeftReason::Left       ? "left"
                      : reason == wire::LeftReason::TimedOut ? "timed out"
                                                             : "was dropped";
    Log::Info("room: " + g.id + " " + why);
    queue_.Push({RoomEvent::Kind::Left, g.id, {}, why}, stats_);
  }

  HostOptions options_;
  EnetLibrary lib_;  // before the host, which ends before it
  HostHandle host_;
  SteadyClock::time_point start_;
  std::string self_ = kHostId;
  std::string address_;
  std::map<ENetPeer*, Guest> guests_;
  std::map<std::uint8_t, Bytes> own_kept_;
  std::optional<Bytes> info_;
  EventQueue queue_;
  RoomStats stats_;
  int last_n_ = 0;
  bool closing_ = false;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<Room> HostRoom(const HostOptions& options, std::string& error) {
  auto room = std::make_unique<EnetHostRoom>(options);
  if (!room->Open(error)) return nullptr;
  return room;
}

}  // namespace engine::net
