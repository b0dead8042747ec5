#pragma once
// The games service's callbacks (sign-in, leaderboards, achievements, invitations, rooms),
// delivered on the main thread. Each writes its line when debug is set; an accepted invitation
// also makes the next drive a multiplayer drive in which this device is a guest, debug or not,
// once the room has taken this device in.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/frontend/main_menu.h"
#include "game/reach/guest_room.h"

namespace game {

class GoogleGPGSListener : public engine::Component {
 public:
  static constexpr const char* kType = "GoogleGPGSListener";

  engine::Ref<MainMenu> mainMenu;
  bool debug = false;
  // Where an accepted invitation goes; the build's own room unless set before.
  std::unique_ptr<GuestRoom> room;

  // A list the service may hand over as none, which counts as empty.
  using List = const std::vector<std::string>*;

  void Awake() override;

  void OnInitializationCompleted() { Fired("OnInitializationCompleted"); }
  void OnInitializationFailed() { Fired("OnInitializationFailed"); }
  void OnUserLoggedIn() { Fired("OnUserLoggedIn"); }
  void OnUserFailedToLogIn() { Fired("OnUserFailedToLogIn"); }
  void OnUserLoggedOut() { Fired("OnUserLoggedOut"); }
  void OnFailedToGetUserInfo() { Fired("OnFailedToGetUserInfo"); }
  void OnFailedToLoadAchievements() { Fired("OnFailedToLoadAchievements"); }
  void OnLeaderboardsDismissed() { Fired("OnLeaderboardsDismissed"); }
  void OnFailedToShowLeaderboards() { Fired("OnFailedToShowLeaderboards"); }
  void OnAchievementsDismissed() { Fired("OnAchievementsDismissed"); }
  void OnFailedToShowAchievements() { Fired("OnFailedToShowAchievements"); }
  void OnInvitationInboxDismissed() { Fired("OnInvitationInboxDismissed"); }
  void OnFailedToShowInvitationInbox() { Fired("OnFailedToShowInvitationInbox"); }
  void OnQuickGameStarted() { Fired("OnQuickGameStarted"); }
  void OnFailedToStartQuickGame() { Fired("OnFailedToStartQuickGame"); }
  void OnFailedToInvitePlayersToRoom() { Fired("OnFailedToInvitePlayersToRoom"); }

  void OnFailedToLoadLeaderboardMetadata(const std::string& leaderboardId, const std::string& err);
  void OnFailedToLoadLeaderboardScores(const std::string& leaderboardId, const std::string& err);
  void OnFailedToLoadCurrentPlayerLeaderboardScore(const std::string& leaderboardId,
                                                   const std::string& err);
  void OnScoreSubmitted(const std::string& leaderboardId);
  void OnFailedToSubmitScore(const std::string& leaderboardId, const std::string& err);
  void OnAchievementUnlocked(const std::string& achievementId);
  void OnFailedToUnlockAchievement(const std::string& achievementId, const std::string& err);
  void OnAchievementIncremented(const std::string& achievementId);
  void OnFailedToIncrementAchievement(const std::string& achievementId, const std::string& err);
  void OnInvitationReceived(const std::string& invitationId, const std::string& inviterName,
                            const std::string& inviterParticipantId);
  void OnInvitationAccepted(const std::string& inviterParticipantId);
  void OnInvitationDeclined(const std::string& inviterParticipantId);
  void OnInvitationRemoved(const std::string& invitationId);
  void OnPlayersInvitedToRoom(List invitees);

  template <class F>
  static void Reflect(F& f) {
    f.Field("mainMenu", &GoogleGPGSListener::mainMenu);
    f.Field("debug", &GoogleGPGSListener::debug);
  }

 private:
  void Fired(const char* callback) const;
  void IdAndError(const char* text, const char* idLabel, const std::string& id,
                  const std::string& err) const;
};

}  // namespace game
