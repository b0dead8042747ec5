#pragma once
// A room's address as a player writes it: "HOST" or "HOST:PORT", HOST a name or a dotted
// address. Parsed without touching the network.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/room.h"

namespace engine::net {

struct RoomAddress {
  std::string host;
  std::uint16_t port = kDefaultRoomPort;
};

// Nothing, with the reason in `error`, for an empty host, a port that is not 1..65535, or
// characters no host name has.
std::optional<RoomAddress> ParseRoomAddress(std::string_view text, std::string& error);

}  // namespace engine::net
