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

// The room of this build. This build has no multiplayer room: it refuses every invitation.
std::unique_ptr<GuestRoom> MakeGuestRoom();

}  // namespace game
