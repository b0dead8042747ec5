#include "game/reach/google_gpgs_listener.h"

#include "engine/core/log.h"
#include "game/profile/level.h"
#include "game/reach/listener_log.h"

namespace game {

KB_COMPONENT(GoogleGPGSListener)

namespace lg = listener_log;

void GoogleGPGSListener::Awake() {
  if (!room) room = MakeGuestRoom();
}

void GoogleGPGSListener::Fired(const char* callback) const {
  lg::Fired(debug, kType, callback);
}

// " - <text>() Fired. <idLabel>: " + id + ", Error: " + err
void GoogleGPGSListener::IdAndError(const char* text, const char* idLabel, const std::string& id,
                                    const std::string& err) const {
  const std::string head = std::string(" - ") + text + "() Fired. " + idLabel + ": ";
  lg::Write(debug, kType, {{head, id}, {", Error: ", err}});
}

void GoogleGPGSListener::OnFailedToLoadLeaderboardMetadata(const std::string& leaderboardId,
                                                           const std::string& err) {
  IdAndError("OnFailedToLoadLeaderboardMetadata", "leaderboardId", leaderboardId, err);
}

void GoogleGPGSListener::OnFailedToLoadLeaderboardScores(const std::string& leaderboardId,
                                                         const std::string& err) {
  IdAndError("OnFailedToLoadLeaderboardScores", "leaderboardId", leaderboardId, err);
}

void GoogleGPGSListener::OnFailedToLoadCurrentPlayerLeaderboardScore(
    const std::string& leaderboardId, const std::string& err) {
  IdAndError("OnFailedToLoadCurrentPlayerLeaderboardScore", "leaderboardId", leaderboardId, err);
}

void GoogleGPGSListener::OnScoreSubmitted(const std::string& leaderboardId) {
  lg::Write(debug, kType, {{" - OnScoreSubmitted() Fired. leaderboardId: ", leaderboardId}});
}

void GoogleGPGSListener::OnFailedToSubmitScore(const std::string& leaderboardId,
                                               const std::string& err) {
  IdAndError("OnFailedToSubmitScore", "leaderboardId", leaderboardId, err);
}

void GoogleGPGSListener::OnAchievementUnlocked(const std::string& achievementId) {
  // This one has no brackets after its name.
  lg::Write(debug, kType, {{" - OnAchievementUnlocked Fired. achievementId: ", achievementId}});
}

void GoogleGPGSListener::OnFailedToUnlockAchievement(const std::string& achievementId,
                                                     const std::string& err) {
  IdAndError("OnFailedToUnlockAchievement", "achievementId", achievementId, err);
}

void GoogleGPGSListener::OnAchievementIncremented(const std::string& achievementId) {
  lg::Write(debug, kType,
            {{" - OnAchievementIncremented() Fired. achievementId: ", achievementId}});
}

void GoogleGPGSListener::OnFailedToIncrementAchievement(const std::string& achievementId,
                                                        const std::string& err) {
  IdAndError("OnFailedToIncrementAchievement", "achievementId", achievementId, err);
}

void GoogleGPGSListener::OnInvitationReceived(const std::string& invitationId,
                                              const std::string& inviterName,
                                              const std::string& inviterParticipantId) {
  lg::Write(debug, kType,
            {{" - OnInvitationReceived() Fired. invitationId -> ", invitationId},
             {", inviterName -> ", inviterName},
             {", inviterParticipantId -> ", inviterParticipantId}});
}

void GoogleGPGSListener::OnInvitationAccepted(const std::string& inviterParticipantId) {
  lg::Write(debug, kType,
            {{" - OnInvitationAccepted() Fired. inviterParticipantId: ", inviterParticipantId}});
  std::string why = "there is no multiplayer room";
  if (!room || !room->JoinAsGuest(inviterParticipantId, why)) {
    // The drive parameters stay as they were: the next drive is not left half a room's drive.
    engine::Log::Warning(std::string(kType) + ": the invitation cannot be taken up (" + why +
                         "); the next drive stays as the menu sets it");
    return;
  }
  // The next drive is the room's, as a guest: its map comes with the host's first message.
  Level::multiplayer = 1;
  Level::host = 0;
  Level::free_ride = 0;
}

void GoogleGPGSListener::OnInvitationDeclined(const std::string& inviterParticipantId) {
  lg::Write(debug, kType,
            {{" - OnInvitationDeclined() Fired. inviterParticipantId: ", inviterParticipantId}});
}

void GoogleGPGSListener::OnInvitationRemoved(const std::string& invitationId) {
  lg::Write(debug, kType, {{" - OnInvitationRemoved() Fired. invitationId: ", invitationId}});
}

void GoogleGPGSListener::OnPlayersInvitedToRoom(List invitees) {
  lg::List(debug, kType,
           " - OnPlayersInvitedToRoom Fired. invitees.Count -> " + lg::Text(lg::Count(invitees)),
           "invitees", invitees);
}

}  // namespace game
