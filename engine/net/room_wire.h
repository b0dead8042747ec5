#pragma once
// The room's frames on the wire, between a guest and the host. Byte 0 is the frame's kind;
// an identifier is one length byte and that many bytes. Parsing takes bytes from the network
// and never reads past their end: a frame that does not fit its layout is refused with the
// reason.
//
//   guest to host   1 message: byte 1 keep (0/1), bytes 2.. the message
//                   2 goodbye
//   host to guest  16 welcome: identifier, byte seat, the room's info (may be empty)
//                  17 joined: identifier
//                  18 left: identifier, byte reason (0 left, 1 timed out, 2 dropped)
//                  19 message: identifier (the sender), bytes after it the message
//                  20 info: the room's info
//                  21 leaving: identifier
//                  22 closing
//                  23 full: the room has no seat left
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "engine/net/room.h"

namespace engine::net::wire {

enum class Kind : std::uint8_t {
  Message = 1,
  Goodbye = 2,
  Welcome = 16,
  Joined = 17,
  Left = 18,
  Relayed = 19,
  Info = 20,
  Leaving = 21,
  Closing = 22,
  Full = 23,
};

enum class LeftReason : std::uint8_t { Left = 0, TimedOut = 1, Dropped = 2 };

// Identifiers are short: "p" and a number.
inline constexpr std::size_t kMaxIdBytes = 16;

// Connection data of a Kerbside room: "KB" and the protocol version.
inline constexpr std::uint32_t kConnectData = 0x4B420001;

struct Frame {
  Kind kind = Kind::Message;
  std::string id;  // Welcome, Joined, Left, Relayed, Leaving
  std::uint8_t seat = 0;
  LeftReason reason = LeftReason::Left;
  bool keep = false;
  Bytes payload;  // Message, Relayed: the message; Welcome, Info: the room's info
};

struct Refused {
  std::string why;
};

// One frame, or why the bytes are not one. `fromHost` says which side sent it: each side
// only accepts the kinds the other sends.
std::variant<Frame, Refused> Parse(std::span<const std::uint8_t> bytes, bool fromHost);

Bytes MessageFrame(std::span<const std::uint8_t> message, bool keep);
Bytes GoodbyeFrame();
Bytes WelcomeFrame(const std::string& id, std::uint8_t seat, std::span<const std::uint8_t> info);
Bytes JoinedFrame(const std::string& id);
Bytes LeftFrame(const std::string& id, LeftReason reason);
Bytes RelayedFrame(const std::string& id, std::span<const std::uint8_t> message);
Bytes InfoFrame(std::span<const std::uint8_t> info);
Bytes LeavingFrame(const std::string& id);
Bytes ClosingFrame();
Bytes FullFrame();

}  // namespace engine::net::wire
