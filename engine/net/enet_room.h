#pragma once
// Rooms over ENet (UDP): a host that takes guests in and relays what each sends to the others,
// and a guest that joins one. Channel 0 carries the reliable frames, channel 1 the sequenced
// ones. IPv4 only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/room.h"

namespace engine::net {

struct HostOptions {
  std::uint16_t port = kDefaultRoomPort;  // 0: any free port (see Room::address())
  std::string bindAddress;                // empty: every address of the machine
  int maxGuests = kMaxGuests;             // at most kMaxGuests
  double timeoutSeconds = 5;              // a guest silent this long has left
  // Flood guard: a guest that sends more than this many messages (or bytes) a second, over
  // a burst of twice that, is dropped from the room.
  double messagesPerSecond = 200;
  double bytesPerSecond = 64 * 1024;
};

struct JoinOptions {
  std::string host = "127.0.0.1";  // a name or a dotted address
  std::uint16_t port = kDefaultRoomPort;
  double connectSeconds = 10;  // give up reaching the host after this long
  double timeoutSeconds = 5;   // the host silent this long: the room is lost
};

// Null, with the reason in `error`, when the port cannot be had.
std::unique_ptr<Room> HostRoom(const HostOptions& options, std::string& error);
// Starts connecting; the room opens once the host has welcomed it (or closes, with an event
// saying why). Null, with the reason, when the host's name does not resolve.
std::unique_ptr<Room> JoinRoom(const JoinOptions& options, std::string& error);

}  // namespace engine::net
