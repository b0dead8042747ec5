// A guest of a room over ENet: connects to the host, waits for its welcome, and from then on
// hears from the host who is in the room and what each of them sends. Everything from the
// host is checked against the frame layouts before it is believed.
#include <algorithm>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/enet_common.h"
#include "engine/net/enet_room.h"
#include "engine/net/room_wire.h"

namespace engine::net {
namespace {

using namespace detail;

class EnetGuestRoom final : public Room {
 public:
  explicit EnetGuestRoom(const JoinOptions& o) : options_(o) {}

  ~EnetGuestRoom() override {
    if (peer_) enet_peer_disconnect_now(peer_, kLeaveData);
  }

  bool Connect(std::string& error) {
    if (!lib_.ok()) {
      error = "the network library did not start";
      return false;
    }
    ENetAddress at{};
    if (enet_address_set_host(&at, options_.host.c_str()) != 0) {
      error = "no host named '" + options_.host + "'";
      return false;
    }
    at.port = options_.port;
    host_.reset(enet_host_create(nullptr, 1, kChannels, 0, 0));
    if (!host_) {
      error = "no network socket to be had";
      return false;
    }
    peer_ = enet_host_connect(host_.get(), &at, kChannels, wire::kConnectData);
    if (!peer_) {
      error = "the connection to " + AddressText(at) + " could not be started";
      return false;
    }
    // Connecting is given its own span; once in, the room's timeout applies.
    const auto connectMs = static_cast<enet_uint32>(options_.connectSeconds * 1000);
    enet_peer_timeout(peer_, 32, connectMs, connectMs);
    address_ = AddressText(at);
    return true;
  }

  bool hosting() const override { return false; }
  RoomState state() const override { return state_; }
  const std::string& selfId() const override { return self_; }
  int seat() const override { return seat_; }
  std::vector<std::string> participants() const override { return others_; }
  std::string address() const override { return address_; }

  bool Send(std::span<const std::uint8_t> bytes, Delivery delivery, bool keep) override {
    if (state_ != RoomState::Open || !peer_ || bytes.empty() || bytes.size() > kMaxMessageBytes)
      return false;
    if (!SendFrame(peer_, wire::MessageFrame(bytes, keep && delivery == Delivery::Reliable),
                   delivery))
      return false;
    ++stats_.sent;
    return true;
  }

  void SetInfo(std::span<const std::uint8_t>) override {
    Log::Warning("room: only the host sets the room's info");
  }
  const std::optional<Bytes>& info() const override { return info_; }

  void Service() override {
    if (!host_ || state_ == RoomState::Closed) return;
    ENetEvent ev;
    while (state_ != RoomState::Closed && enet_host_service(host_.get(), &ev, 0) > 0) {
      switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT: {
          const auto timeoutMs = static_cast<enet_uint32>(options_.timeoutSeconds * 1000);
          enet_peer_timeout(peer_, 32, std::min<enet_uint32>(timeoutMs, 2000), timeoutMs);
          break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
          Receive(std::span(ev.packet->data, ev.packet->dataLength));
          enet_packet_destroy(ev.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          peer_ = nullptr;
          Close(state_ == RoomState::Connecting ? "could not reach the room at " + address_
                : closing_                      ? "the host closed the room"
                                                : "lost the room at " + address_);
          break;
        default:
          break;
      }
    }
    if (host_) {
      enet_host_flush(host_.get());
      TakeWireCounts(*host_, stats_);
    }
  }

  std::optional<RoomEvent> Poll() override { return queue_.Pop(); }

  void SayGoodbye() override {
    if (state_ != RoomState::Open || !peer_ || saidGoodbye_) return;
    SendFrame(peer_, wire::GoodbyeFrame(), Delivery::Reliable);
    enet_host_flush(host_.get());
    saidGoodbye_ = true;
  }
  bool closing() const override { return closing_; }

  void Leave(double waitSeconds) override {
    if (state_ == RoomState::Closed || !peer_) {
      state_ = RoomState::Closed;
      return;
    }
    SayGoodbye();
    // After everything queued, the goodbye included, has gone.
    enet_peer_disconnect_later(peer_, kLeaveData);
    const auto begun = SteadyClock::now();
    ENetEvent ev;
    while (peer_ && SecondsSince(begun) < waitSeconds) {
      while (peer_ && enet_host_service(host_.get(), &ev, 1) > 0) {
        if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
        if (ev.type == ENET_EVENT_TYPE_DISCONNECT) peer_ = nullptr;
      }
    }
    if (peer_) enet_peer_reset(peer_);
    peer_ = nullptr;
    TakeWireCounts(*host_, stats_);
    state_ = RoomState::Closed;
  }

  void BeginClosing() override {}

  const RoomStats& stats() const override { return stats_; }
  void CountDropped() override { ++stats_.dropped; }

 private:
  void Close(const std::string& why) {
    if (state_ == RoomState::Closed) return;
    state_ = RoomState::Closed;
    Log::Info("room: " + why);
    queue_.Push({RoomEvent::Kind::Closed, "", {}, why}, stats_);
  }

  bool Knows(const std::string& id) const {
    return std::find(others_.begin(), others_.end(), id) != others_.end();
  }

  void Refuse(const std::string& why) {
    ++stats_.dropped;
    if (++refusals_ <= 3) Log::Warning("room: the host sent " + why + "; it was dropped");
  }

  void Receive(std::span<const std::uint8_t> bytes) {
    auto parsed = wire::Parse(bytes, /*fromHost=*/true);
    if (const auto* refused = std::get_if<wire::Refused>(&parsed)) return Refuse(refused->why);
    wire::Frame& f = std::get<wire::Frame>(parsed);
    // Nothing but the welcome makes sense before the welcome.
    if (state_ == RoomState::Connecting && f.kind != wire::Kind::Welcome &&
        f.kind != wire::Kind::Full)
      return Refuse("a frame before its welcome");
    switch (f.kind) {
      case wire::Kind::Welcome:
        if (state_ != RoomState::Connecting) return Refuse("a second welcome");
        self_ = f.id;
        seat_ = f.seat;
        if (!f.payload.empty()) info_ = f.payload;
        state_ = RoomState::Open;
        Log::Info("room: joined " + address_ + " as " + self_ + " (seat " + std::to_string(seat_) +
                  ")");
        return;
      case wire::Kind::Joined:
        if (f.id == self_ || Knows(f.id)) return Refuse("a join of someone already in the room");
        others_.push_back(f.id);
        queue_.Push({RoomEvent::Kind::Joined, f.id, {}, ""}, stats_);
        return;
      case wire::Kind::Left: {
        if (!Knows(f.id)) return Refuse("the leave of someone not in the room");
        others_.erase(std::find(others_.begin(), others_.end(), f.id));
        const char* why = f.reason == wire::LeftReason::Left       ? "left"
                          : f.reason == wire::LeftReason::TimedOut ? "timed out"
                                                                   : "was dropped";
        queue_.Push({RoomEvent::Kind::Left, f.id, {}, why}, stats_);
        return;
      }
      case wire::Kind::Relayed:
        if (!Knows(f.id)) return Refuse("a message from someone not in the room");
        ++stats_.received;
        queue_.Push({RoomEvent::Kind::Message, f.id, std::move(f.payload), ""}, stats_);
        return;
      case wire::Kind::Info:
        info_ = f.payload;
        queue_.Push({RoomEvent::Kind::Info, kHostId, f.payload, ""}, stats_);
        return;
      case wire::Kind::Leaving:
        if (!Knows(f.id)) return Refuse("the goodbye of someone not in the room");
        queue_.Push({RoomEvent::Kind::Leaving, f.id, {}, ""}, stats_);
        return;
      case wire::Kind::Closing:
        closing_ = true;
        queue_.Push({RoomEvent::Kind::Closing, kHostId, {}, "the host is closing the room"},
                    stats_);
        return;
      case wire::Kind::Full:
        if (peer_) enet_peer_disconnect_now(peer_, 0);
        peer_ = nullptr;
        Close("the room at " + address_ + " is full");
        return;
      default:
        return Refuse("a frame a host does not send");
    }
  }

  JoinOptions options_;
  EnetLibrary lib_;  // before the host, which ends before it
  HostHandle host_;
  ENetPeer* peer_ = nullptr;  // the host; owned by host_
  RoomState state_ = RoomState::Connecting;
  std::string self_;
  int seat_ = -1;
  std::string address_;
  std::vector<std::string> others_;
  std::optional<Bytes> info_;
  EventQueue queue_;
  RoomStats stats_;
  int refusals_ = 0;
  bool closing_ = false;
  bool saidGoodbye_ = false;
};

}  // namespace

std::unique_ptr<Room> JoinRoom(const JoinOptions& options, std::string& error) {
  auto room = std::make_unique<EnetGuestRoom>(options);
  if (!room->Connect(error)) return nullptr;
  return room;
}

}  // namespace engine::net
