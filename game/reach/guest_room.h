#pragma once
// What an accepted games-service invitation needs of the multiplayer room: that this device
// can take part in the inviter's room as a guest, so that the next drive is that room's drive.
#include <memory>
#include <string>

namespace game {

class GuestRoom {
 public:
  virtual ~GuestRoom() = default;
  // Readies this device as a guest of the inviter's room; false, with the reason in why, when
  // the next drive cannot be that room's drive.
  virtual bool JoinAsGuest(const std::string& inviterParticipantId, std::string& why) = 0;
};

// The engine's room service as an invitation sees it. The inviter is found by the name its
// room gives on the local network, or by a literal room address ("192.168.1.20:47860"). The
// invitation comes over the network, so an id that is neither is refused rather than looked
// up as a host name. Joining starts the room's hand-shake; the menu starts the drive when the
// host's map arrives, as for a room joined from the multiplayer screen.
std::unique_ptr<GuestRoom> MakeGuestRoom();

}  // namespace game
