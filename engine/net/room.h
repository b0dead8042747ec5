#pragma once
// A room: a small group of participants on the network who exchange byte messages. One
// participant hosts the room (identifier "p0"); the others join it and are numbered in the
// order they came ("p1", "p2", ...; never reused within a room). Every message goes through
// the host, which stamps it with its sender's identifier, so no one can speak for another.
//
// Messages go reliably (in order, resent until they arrive) or sequenced (may be lost; one
// older than the last that arrived is dropped). A reliable message can be kept: the host
// holds the latest kept message of each kind (its first byte) for every participant and
// hands them to whoever joins later, in order of kind. The host may also set the room's
// info, a short message every participant receives on joining and whenever it changes.
//
// Everything runs on the caller's thread: Service() does the network's work, Poll() takes
// what arrived. The game sees identifiers and bytes, never sockets.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::net {

using Bytes = std::vector<std::uint8_t>;

// The port a room is hosted on unless told otherwise; discovery answers on the next one.
inline constexpr std::uint16_t kDefaultRoomPort = 47860;
inline constexpr std::uint16_t kDiscoveryPort = 47861;
// Guests a host takes in; one more is told the room is full.
inline constexpr int kMaxGuests = 8;
// Longest message a participant may send; longer ones are refused (sender) or dropped.
inline constexpr std::size_t kMaxMessageBytes = 1024;
// Events waiting to be polled; beyond this the newest are dropped and counted.
inline constexpr std::size_t kMaxQueuedEvents = 4096;
// The host's own identifier.
inline constexpr const char* kHostId = "p0";

enum class Delivery : std::uint8_t { Reliable, Sequenced };

struct RoomEvent {
  enum class Kind : std::uint8_t {
    Joined,   // participant came in (also: each one already there, as a guest is welcomed)
    Left,     // participant left or timed out; `reason` says which
    Message,  // participant sent `bytes`
    Info,     // the host set the room's info to `bytes`
    Leaving,  // participant said goodbye; what it sent before has all arrived
    Closing,  // the host is closing the room: say goodbye and leave
    Closed,   // this participant is out of the room; `reason` says why
  };
  Kind kind = Kind::Message;
  std::string participant;
  Bytes bytes;
  std::string reason;
};

// Counts since the room was made. Messages are game messages (not the room's own frames);
// bytes are everything on the wire, the network's own headers included.
struct RoomStats {
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
  std::uint64_t dropped = 0;  // arrived but not used: malformed, too long, queue full, refused
  std::uint64_t bytesSent = 0;
  std::uint64_t bytesReceived = 0;
};

enum class RoomState : std::uint8_t { Connecting, Open, Closed };

class Room {
 public:
  virtual ~Room() = default;

  virtual bool hosting() const = 0;
  virtual RoomState state() const = 0;
  // This participant's identifier; empty until the host has welcomed it.
  virtual const std::string& selfId() const = 0;
  // The seat this participant holds, 0 (the host) to kMaxGuests: the lowest one free when it
  // came in. Two participants in the room at once never share one.
  virtual int seat() const = 0;
  // The others in the room, in the order they came.
  virtual std::vector<std::string> participants() const = 0;
  // Where the room is: "address:port" of the host (for a host, its own port on any address).
  virtual std::string address() const = 0;

  // To everyone else in the room. False, with nothing sent, when the room is not open or the
  // message is empty or longer than kMaxMessageBytes. `keep` applies to reliable messages.
  virtual bool Send(std::span<const std::uint8_t> bytes, Delivery delivery, bool keep = false) = 0;
  // Host only: the room's info, handed to every participant now and to those who join later.
  virtual void SetInfo(std::span<const std::uint8_t> bytes) = 0;
  // The room's info as last received (or set); nothing before the host has set any.
  virtual const std::optional<Bytes>& info() const = 0;

  // Does the network's work: sends what is queued, takes what arrived. Never blocks.
  virtual void Service() = 0;
  // The next event that arrived, oldest first.
  virtual std::optional<RoomEvent> Poll() = 0;
  // A guest says goodbye: everything it sent before arrives first, and the others hear of it
  // (Leaving); it stays in the room to hear the others until it leaves. Nothing for a host.
  virtual void SayGoodbye() = 0;
  // The host has said it is closing the room (a guest); BeginClosing was called (a host).
  virtual bool closing() const = 0;
  // Leaves the room: a guest says goodbye (unless it has) and disconnects; a host
  // tells its guests the room is closing and waits for them to go. Waits at most
  // `waitSeconds` for the network, then drops what is left.
  virtual void Leave(double waitSeconds) = 0;
  // Host only: tells the guests the room is closing (they say goodbye and leave) and goes on
  // relaying until they have gone; Leave() then ends it.
  virtual void BeginClosing() = 0;

  virtual const RoomStats& stats() const = 0;
  // A receiver discarded a message the room delivered (it did not make sense to it).
  virtual void CountDropped() = 0;
};

}  // namespace engine::net
