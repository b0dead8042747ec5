#include "game/reach/guest_room.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/net/room_address.h"
#include "engine/net/room_module.h"

namespace game {
namespace {

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A dotted IPv4 address, with or without its port: the only address an invitation may name.
std::optional<engine::net::RoomAddress> LiteralAddress(const std::string& id) {
  std::string error;
  auto at = engine::net::ParseRoomAddress(id, error);
  if (!at || at->host.empty()) return std::nullopt;
  const bool dotted = std::all_of(at->host.begin(), at->host.end(),
                                  [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
  if (!dotted || std::count(at->host.begin(), at->host.end(), '.') != 3) return std::nullopt;
  return at;
}

class ServiceRoom final : public GuestRoom {
 public:
  bool JoinAsGuest(const std::string& inviter, std::string& why) override {
    engine::net::RoomService* rooms = engine::net::CurrentRoomService();
    if (!rooms) {
      why = "this run has no multiplayer";
      return false;
    }
    engine::net::JoinOptions o;
    const auto& found = rooms->found();
    const auto named = std::find_if(found.begin(), found.end(),
                                    [&](const auto& r) { return SameName(r.name, inviter); });
    if (named != found.end()) {
      o.host = named->host;
      o.port = named->port;
    } else if (const auto at = LiteralAddress(inviter)) {
      o.host = at->host;
      o.port = at->port;
    } else {
      why = "no room of \"" + inviter + "\" is on the local network";
      return false;
    }
    return rooms->Join(o, why);
  }
};

}  // namespace

std::unique_ptr<GuestRoom> MakeGuestRoom() {
  return std::make_unique<ServiceRoom>();
}

}  // namespace game
