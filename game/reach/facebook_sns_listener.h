#pragma once
// The social network's callbacks, delivered on the main thread by the sign-in and sharing
// service. Each writes its line when debug is set; a sign-in also refreshes the menu's
// sign-in state, debug or not.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/frontend/main_menu.h"

namespace game {

class FacebookSNSListener : public engine::Component {
 public:
  static constexpr const char* kType = "FacebookSNSListener";

  engine::Ref<MainMenu> mainMenu;
  bool debug = false;

  // Lists arrive as pointers: the service may hand over none, which counts as empty.
  using List = const std::vector<std::string>*;

  void OnUserLoggedIn();
  void OnUserFailedToLogIn(const std::string& err) { Error("OnUserFailedToLogIn", err); }
  void OnUserLoggedOut() { Fired("OnUserLoggedOut"); }
  void OnScorePosted() { Fired("OnScorePosted"); }
  void OnFailedToPostScore(const std::string& err) { Error("OnFailedToPostScore", err); }
  void OnAchievementPosted() { Fired("OnAchievementPosted"); }
  void OnFailedToPostAchievement(const std::string& err) {
    Error("OnFailedToPostAchievement", err);
  }
  void OnScreenShotPosted() { Fired("OnScreenShotPosted"); }
  void OnFailedToPostScreenShot(const std::string& err) { Error("OnFailedToPostScreenShot", err); }
  void OnFailedToPostImage(const std::string& err) { Error("OnFailedToPostImage", err); }
  void OnMessagePosted() { Fired("OnMessagePosted"); }
  void OnFailedToPostMessage(const std::string& err) { Error("OnFailedToPostMessage", err); }
  void OnFailedToGetScoresData(const std::string& err) { Error("OnFailedToGetScoresData", err); }
  void OnFailedToGetUserInfo(const std::string& err) { Error("OnFailedToGetUserInfo", err); }
  void OnFailedToGetUserFriends(const std::string& err) { Error("OnFailedToGetUserFriends", err); }
  void OnFriendsInvited() { Fired("OnFriendsInvited"); }
  void OnFailedToInviteFriends(const std::string& err) { Error("OnFailedToInviteFriends", err); }
  void OnAppRequestSent() { Fired("OnAppRequestSent"); }
  void OnFailedToSendAppRequest(const std::string& err) { Error("OnFailedToSendAppRequest", err); }
  void OnFailedToReceiveAppRequest(const std::string& err) {
    Error("OnFailedToReceiveAppRequest", err);
  }
  void OnFailedToGetUserLikedPages(const std::string& err) {
    Error("OnFailedToGetUserLikedPages", err);
  }
  void OnScorePassingMessagePosted() { Fired("OnScorePassingMessagePosted"); }
  void OnFailedToPostScorePassingMessage(const std::string& err) {
    Error("OnFailedToPostScorePassingMessage", err);
  }
  void OnFailedToPostStoryWithFeedDialog(const std::string& err) {
    Error("OnFailedToPostStoryWithFeedDialog", err);
  }
  void OnFailedToPostMessageWithShareDialog(const std::string& err) {
    Error("OnFailedToPostMessageWithShareDialog", err);
  }
  void OnFailedToGetAchievementsData(const std::string& err) {
    Error("OnFailedToGetAchievementsData", err);
  }

  void OnImagePosted(const std::string& photoId);
  void OnRequestGraphResultArrived(const std::string& requestId, const std::string& result);
  void OnFailedToRequestGraph(const std::string& requestId, const std::string& err);
  void OnUserProfilePictureArrived(const std::string& userId, const std::string& pictureUrl);
  void OnFailedToGetUserProfilePicture(const std::string& userId, const std::string& err);
  void OnSSOLoginStatusArrived(bool loggedIn, std::int32_t errorCode, std::int32_t subErrorCode,
                               const std::string& errorMessage);
  void OnPageLiked(const std::string& pageId);
  void OnUserLikedPagesArrived(List likedPages);
  void OnFriendPickerDismissed(List selectedFriends);
  void OnFriendTaggedInImage(const std::string& photoId, const std::string& userId, std::int32_t x,
                             std::int32_t y);
  void OnFailedToTagFriendInImage(const std::string& photoId, const std::string& userId,
                                  std::int32_t x, std::int32_t y, const std::string& err);
  void OnNewReadPermissionsGranted(List permissions);
  void OnFailedToRequestNewReadPermissions(List permissions, const std::string& err);
  void OnStoryPostedWithFeedDialog(const std::string& storyId);
  void OnMessagePostedWithShareDialog();
  void OnLinkSharedWithShareDialog(const std::string& link);
  void OnFailedToShareLinkWithShareDialog(const std::string& link, const std::string& err);
  void OnActionPostedWithShareDialog(const std::string& actionType,
                                     const std::string& propertyName);
  void OnFailedToPostActionWithShareDialog(const std::string& actionType,
                                           const std::string& propertyName, const std::string& err);
  void OnCheckPageLikedResultArrived(const std::string& pageId, bool liked);
  void OnFailedToCheckPageLiked(const std::string& pageId, const std::string& err);

  template <class F>
  static void Reflect(F& f) {
    f.Field("mainMenu", &FacebookSNSListener::mainMenu);
    f.Field("debug", &FacebookSNSListener::debug);
  }

 private:
  void Fired(const char* callback) const;
  void Error(const char* callback, const std::string& err) const;
};

}  // namespace game
