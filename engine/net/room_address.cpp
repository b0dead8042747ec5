/*
 * Splits typed text into host and port and checks both by their characters alone, without
 * resolving the name. The port is checked first, so text wrong in both parts reports the port.
 */
#include "engine/net/room_address.h"

#include <charconv>

namespace engine::net {
namespace {

bool HostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// "'text'", built by appending (g++ 12 warns falsely about a literal plus a string here).
std::string Quoted(std::string_view text) {
  std::string q;
  q.reserve(text.size() + 2);
  q += '\'';
  q.append(text);
  q += '\'';
  return q;
}

}  // namespace

std::optional<RoomAddress> ParseRoomAddress(std::string_view text, std::string& error) {
  RoomAddress a;
  std::string_view host = text;
  // Splits at the last colon; an earlier one stays in the host, where HostChar refuses it. Without
  // a colon the default port stands.
  if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
    host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    unsigned v = 0;
    // Parsing stops at the first non-digit, so "80x" is caught by the end check, while 70000
    // parses and fails the range check.
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), v);
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || v < 1 ||
        v > 65535) {
      error = "the port of " + Quoted(text) + " is not a number from 1 to 65535";
      return std::nullopt;
    }
    a.port = static_cast<std::uint16_t>(v);
  }
  if (host.empty()) {
    error = Quoted(text) + " names no host";
    return std::nullopt;
  }
  if (host.size() > 253) {
    error = "the host name is longer than a host name can be";
    return std::nullopt;
  }
  for (const char c : host)
    if (!HostChar(c)) {
      error = Quoted(host) + " is not a host name or address";
      return std::nullopt;
    }
  a.host = std::string(host);
  return a;
}

}  // namespace engine::net
