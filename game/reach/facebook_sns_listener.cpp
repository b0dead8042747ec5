#include "game/reach/facebook_sns_listener.h"

#include "engine/core/log.h"
#include "game/profile/level.h"
#include "game/reach/listener_log.h"

namespace game {

KB_COMPONENT(FacebookSNSListener)

namespace lg = listener_log;

void FacebookSNSListener::Fired(const char* callback) const {
  lg::Fired(debug, kType, callback);
}

void FacebookSNSListener::Error(const char* callback, const std::string& err) const {
  lg::FiredError(debug, kType, callback, err);
}

void FacebookSNSListener::OnUserLoggedIn() {
  Fired("OnUserLoggedIn");
  if (MainMenu* menu = mainMenu.get()) {
    menu->RefreshFacebook();
    return;
  }
  // Without the menu the sign-in is still kept; its button shows again with the next menu.
  engine::Log::Error(std::string(kType) + " on '" + name() +
                     "': no main menu is set; the sign-in is kept in the profile only");
  Level::SetFbLogin(1);
}

void FacebookSNSListener::OnImagePosted(const std::string& photoId) {
  lg::Write(debug, kType, {{" - OnImagePosted() Fired. photoId: ", photoId}});
}

void FacebookSNSListener::OnRequestGraphResultArrived(const std::string& requestId,
                                                      const std::string& result) {
  lg::Write(
      debug, kType,
      {{" - OnRequestGraphResultArrived() Fired. requestId: ", requestId}, {", result: ", result}});
}

void FacebookSNSListener::OnFailedToRequestGraph(const std::string& requestId,
                                                 const std::string& err) {
  lg::Write(debug, kType,
            {{" - OnFailedToRequestGraph() Fired. requestId: ", requestId}, {", Error: ", err}});
}

void FacebookSNSListener::OnUserProfilePictureArrived(const std::string& userId,
                                                      const std::string& pictureUrl) {
  lg::Write(debug, kType,
            {{" - OnUserProfilePictureArrived() Fired. userId: ", userId},
             {", pictureUrl: ", pictureUrl}});
}

void FacebookSNSListener::OnFailedToGetUserProfilePicture(const std::string& userId,
                                                          const std::string& err) {
  lg::Write(debug, kType,
            {{" - OnFailedToGetUserProfilePicture() Fired. userId: ", userId}, {", Error: ", err}});
}

void FacebookSNSListener::OnSSOLoginStatusArrived(bool loggedIn, std::int32_t errorCode,
                                                  std::int32_t subErrorCode,
                                                  const std::string& errorMessage) {
  const std::string in = lg::Text(loggedIn), code = lg::Text(errorCode),
                    sub = lg::Text(subErrorCode);
  lg::Write(debug, kType,
            {{" - OnSSOLoginStatusArrived() Fired. loggedIn -> ", in},
             {", errorCode -> ", code},
             {", subErrorCode -> ", sub},
             {", errorMessage -> ", errorMessage}});
}

void FacebookSNSListener::OnPageLiked(const std::string& pageId) {
  lg::Write(debug, kType, {{" - OnPageLiked() Fired. pageId: ", pageId}});
}

void FacebookSNSListener::OnUserLikedPagesArrived(List likedPages) {
  lg::List(
      debug, kType,
      " - OnUserLikedPagesArrived Fired. likedPages.Count -> " + lg::Text(lg::Count(likedPages)),
      "likedPages", likedPages);
}

void FacebookSNSListener::OnFriendPickerDismissed(List selectedFriends) {
  lg::List(debug, kType,
           " - OnFriendPickerDismissed Fired. selectedFriends.Count -> " +
               lg::Text(lg::Count(selectedFriends)),
           "selectedFriends", selectedFriends);
}

void FacebookSNSListener::OnFriendTaggedInImage(const std::string& photoId,
                                                const std::string& userId, std::int32_t x,
                                                std::int32_t y) {
  const std::string xs = lg::Text(x), ys = lg::Text(y);
  lg::Write(debug, kType,
            {{" - OnFriendTaggedInImage() Fired. photoId -> ", photoId},
             {", userId -> ", userId},
             {", x -> ", xs},
             {", y -> ", ys}});
}

void FacebookSNSListener::OnFailedToTagFriendInImage(const std::string& photoId,
                                                     const std::string& userId, std::int32_t x,
                                                     std::int32_t y, const std::string& err) {
  const std::string xs = lg::Text(x), ys = lg::Text(y);
  lg::Write(debug, kType,
            {{" - OnFailedToTagFriendInImage() Fired. Error -> ", err},
             {", photoId -> ", photoId},
             {", userId -> ", userId},
             {", x -> ", xs},
             {", y -> ", ys}});
}

void FacebookSNSListener::OnNewReadPermissionsGranted(List permissions) {
  lg::List(debug, kType,
           " - OnNewReadPermissionsGranted Fired. permissions.Count -> " +
               lg::Text(lg::Count(permissions)),
           "permissions", permissions);
}

void FacebookSNSListener::OnFailedToRequestNewReadPermissions(List permissions,
                                                              const std::string& err) {
  lg::List(debug, kType,
           " - OnFailedToRequestNewReadPermissions Fired. Error: " + err +
               ", permissions.Count -> " + lg::Text(lg::Count(permissions)),
           "permissions", permissions);
}

void FacebookSNSListener::OnStoryPostedWithFeedDialog(const std::string& storyId) {
  lg::Write(debug, kType, {{" - OnStoryPostedWithFeedDialog() Fired. storyId: ", storyId}});
}

void FacebookSNSListener::OnMessagePostedWithShareDialog() {
  lg::Write(debug, kType, {{" - OnMessagePostedWithShareDialog() Fired", ""}});
}

void FacebookSNSListener::OnLinkSharedWithShareDialog(const std::string& link) {
  lg::Write(debug, kType, {{" - OnLinkSharedWithShareDialog() Fired. link: ", link}});
}

void FacebookSNSListener::OnFailedToShareLinkWithShareDialog(const std::string& link,
                                                             const std::string& err) {
  lg::Write(debug, kType,
            {{" - OnFailedToShareLinkWithShareDialog() Fired. link: ", link}, {", Error: ", err}});
}

void FacebookSNSListener::OnActionPostedWithShareDialog(const std::string& actionType,
                                                        const std::string& propertyName) {
  lg::Write(debug, kType,
            {{" - OnActionPostedWithShareDialog() Fired. actionType: ", actionType},
             {", propertyName: ", propertyName}});
}

void FacebookSNSListener::OnFailedToPostActionWithShareDialog(const std::string& actionType,
                                                              const std::string& propertyName,
                                                              const std::string& err) {
  lg::Write(debug, kType,
            {{" - OnFailedToPostActionWithShareDialog() Fired. actionType: ", actionType},
             {", propertyName: ", propertyName},
             {", Error: ", err}});
}

void FacebookSNSListener::OnCheckPageLikedResultArrived(const std::string& pageId, bool liked) {
  const std::string l = lg::Text(liked);
  lg::Write(debug, kType,
            {{" - OnCheckPageLikedResultArrived() Fired. pageId: ", pageId}, {", liked: ", l}});
}

void FacebookSNSListener::OnFailedToCheckPageLiked(const std::string& pageId,
                                                   const std::string& err) {
  lg::Write(debug, kType,
            {{" - OnFailedToCheckPageLiked() Fired. pageId: ", pageId}, {", Error: ", err}});
}

}  // namespace game
