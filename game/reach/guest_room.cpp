#include "game/reach/guest_room.h"

namespace game {
namespace {

class NoRoom final : public GuestRoom {
 public:
  bool JoinAsGuest(const std::string&, std::string& why) override {
    why = "multiplayer rooms are not part of this build";
    return false;
  }
};

}  // namespace

std::unique_ptr<GuestRoom> MakeGuestRoom() {
  return std::make_unique<NoRoom>();
}

}  // namespace game
