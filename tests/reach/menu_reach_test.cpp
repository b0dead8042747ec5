// The main menu scene as the generator writes it, with its cross-promotion downloading from
// a loopback host and its two listeners: the panel and its counter through the downloads,
// the listeners' texts, the sign-in and the invitation's hand-over.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input_module.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/render/rendering.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/services/services_module.h"
#include "engine/ui/ui_module.h"
#include "game/frontend/main_menu.h"
#include "game/profile/level.h"
#include "game/reach/facebook_sns_listener.h"
#include "game/reach/google_gpgs_listener.h"
#include "tests/reach/promotion_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using game::Level;

class MenuReachTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 30.0;

  MenuReachTest() {
    engine.AddModule<engine::PlatformModule>(dir.path());
    engine.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
    engine.AddModule<engine::PreferenceStore>(dir / "profile.sqlite");
    auto& services = engine.AddModule<engine::ServicesModule>(engine, host.Settings());
    auto network = std::make_unique<engine::ScriptedAdNetwork>(engine, services.queue());
    for (engine::AdFormat f :
         {engine::AdFormat::AppOpen, engine::AdFormat::Interstitial, engine::AdFormat::Rewarded,
          engine::AdFormat::Banner, engine::AdFormat::MRec})
      network->SetDefaultOutcome(f, engine::ScriptedAdNetwork::Fail());
    services.SetAds(std::move(network));
    engine::Screen::SetSize(1280, 720);
    engine.AddModule<engine::InputModule>();
    engine::AudioOptions silent;
    silent.enabled = false;
    engine.AddModule<engine::AudioModule>(silent);
    engine.AddModule<engine::UiModule>();
    engine::AddRenderSystem(engine, nullptr);
    engine.scenes().Add(engine::SceneFromFile("MainMenu", "Scenes/MainMenu"));
    engine.scenes().Add(
        {"LoadGameplay", nullptr, [](engine::Engine& e) { e.CreateObject("LoadGameplay"); }});
  }

  game::MainMenu& Open() {
    engine.scenes().LoadScene("MainMenu");
    Seconds(0.5);
    auto* menu = engine.FindObjectOfType<game::MainMenu>();
    if (!menu) throw std::runtime_error("no main menu in the scene");
    return *menu;
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) engine.Tick(kFrame);
  }
  // Runs frames until the host has had this many requests and a little after.
  void Downloads(int requests) {
    kbtest::TickUntil(
        engine, [&] { return host.hits() >= requests; }, 10, kFrame);
    kbtest::TickUntil(
        engine, [] { return false; }, 0.4, kFrame);
  }

  kbtest::PromotionHost host;
  kbtest::TempDir dir;
  engine::Engine engine;
  engine::LogCapture log;
};

TEST_F(MenuReachTest, ThePanelShowsOnlyWithAPictureThatArrivedWhole) {
  host.SetText({200, "promo_tram_game,https://games.example.com/tram"});
  host.SetPicture({200, "<html>Log in to continue</html>", "text/html"});  // a captive portal
  game::MainMenu& first = Open();
  Downloads(2);
  EXPECT_NE(first.currentPanel, 10);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("promo_tram_game", 0), 0);  // the counter did not move

  host.SetPicture({200, kbtest::EncodedPicture(680, 340), "image/png"});
  game::MainMenu& second = Open();  // the next visit downloads both again
  Downloads(4);
  EXPECT_EQ(second.currentPanel, 10);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("promo_tram_game", 0), 1);
}

TEST_F(MenuReachTest, APromotionNamingAProfileKeyNeverTouchesTheSave) {
  host.SetText({200, "xppoints,https://games.example.com"});
  host.SetPicture({200, kbtest::EncodedPicture(68, 34), "image/png"});
  Level::SetTotalXP(4200);
  game::MainMenu& menu = Open();
  Downloads(1);
  Seconds(1);
  EXPECT_NE(menu.currentPanel, 10);
  EXPECT_EQ(Level::GetTotalXP(), 4200);
  EXPECT_EQ(host.hits(), 1);  // not even the picture was asked for
}

// The menu scene's two listeners.
struct Listeners {
  game::FacebookSNSListener* social;
  game::GoogleGPGSListener* games;
};

TEST_F(MenuReachTest, TheListenersTexts) {
  Open();
  Listeners l{engine.FindObjectOfType<game::FacebookSNSListener>(),
              engine.FindObjectOfType<game::GoogleGPGSListener>()};
  ASSERT_NE(l.social, nullptr);
  ASSERT_NE(l.games, nullptr);
  l.social->debug = l.games->debug = true;
  const std::vector<std::string> pages = {"bus fans", "depot"};
  struct Row {
    std::function<void(Listeners&)> call;
    std::vector<std::string> lines;
  };
  const std::string fb = "[info] FacebookSNSListener", gp = "[info] GoogleGPGSListener";
  const std::vector<Row> rows = {
      {[](Listeners& x) { x.social->OnUserLoggedOut(); }, {fb + " - OnUserLoggedOut() Fired."}},
      {[](Listeners& x) { x.social->OnUserFailedToLogIn(""); },
       {fb + " - OnUserFailedToLogIn() Fired. Error: "}},
      {[](Listeners& x) { x.social->OnFailedToGetAchievementsData("quota"); },
       {fb + " - OnFailedToGetAchievementsData() Fired. Error: quota"}},
      {[](Listeners& x) { x.social->OnImagePosted("p1"); },
       {fb + " - OnImagePosted() Fired. photoId: p1"}},
      {[](Listeners& x) { x.social->OnRequestGraphResultArrived("r1", "{}"); },
       {fb + " - OnRequestGraphResultArrived() Fired. requestId: r1, result: {}"}},
      {[](Listeners& x) { x.social->OnFailedToRequestGraph("r2", "denied"); },
       {fb + " - OnFailedToRequestGraph() Fired. requestId: r2, Error: denied"}},
      {[](Listeners& x) { x.social->OnUserProfilePictureArrived("u1", "https://pic"); },
       {fb + " - OnUserProfilePictureArrived() Fired. userId: u1, pictureUrl: https://pic"}},
      {[](Listeners& x) { x.social->OnFailedToGetUserProfilePicture("u2", "gone"); },
       {fb + " - OnFailedToGetUserProfilePicture() Fired. userId: u2, Error: gone"}},
      {[](Listeners& x) { x.social->OnSSOLoginStatusArrived(true, 0, -3, "ok"); },
       {fb + " - OnSSOLoginStatusArrived() Fired. loggedIn -> True, errorCode -> 0, "
             "subErrorCode -> -3, errorMessage -> ok"}},
      {[](Listeners& x) { x.social->OnPageLiked("pg"); },
       {fb + " - OnPageLiked() Fired. pageId: pg"}},
      {[&pages](Listeners& x) { x.social->OnUserLikedPagesArrived(&pages); },
       {fb + " - OnUserLikedPagesArrived Fired. likedPages.Count -> 2",
        "[info] likedPages[0]: bus fans", "[info] likedPages[1]: depot"}},
      {[](Listeners& x) { x.social->OnFriendPickerDismissed(nullptr); },  // no list: empty
       {fb + " - OnFriendPickerDismissed Fired. selectedFriends.Count -> 0"}},
      {[](Listeners& x) { x.social->OnFriendTaggedInImage("p", "u", 12, -4); },
       {fb + " - OnFriendTaggedInImage() Fired. photoId -> p, userId -> u, x -> 12, y -> -4"}},
      {[](Listeners& x) { x.social->OnFailedToTagFriendInImage("p", "u", 1, 2, "no"); },
       {fb + " - OnFailedToTagFriendInImage() Fired. Error -> no, photoId -> p, userId -> u, "
             "x -> 1, y -> 2"}},
      {[&pages](Listeners& x) { x.social->OnNewReadPermissionsGranted(&pages); },
       {fb + " - OnNewReadPermissionsGranted Fired. permissions.Count -> 2",
        "[info] permissions[0]: bus fans", "[info] permissions[1]: depot"}},
      {[](Listeners& x) {
         const std::vector<std::string> none;
         x.social->OnFailedToRequestNewReadPermissions(&none, "cancelled");
       },
       {fb + " - OnFailedToRequestNewReadPermissions Fired. Error: cancelled, "
             "permissions.Count -> 0"}},
      {[](Listeners& x) { x.social->OnStoryPostedWithFeedDialog("s"); },
       {fb + " - OnStoryPostedWithFeedDialog() Fired. storyId: s"}},
      {[](Listeners& x) { x.social->OnMessagePostedWithShareDialog(); },
       {fb + " - OnMessagePostedWithShareDialog() Fired"}},
      {[](Listeners& x) { x.social->OnLinkSharedWithShareDialog("l"); },
       {fb + " - OnLinkSharedWithShareDialog() Fired. link: l"}},
      {[](Listeners& x) { x.social->OnFailedToShareLinkWithShareDialog("l", "e"); },
       {fb + " - OnFailedToShareLinkWithShareDialog() Fired. link: l, Error: e"}},
      {[](Listeners& x) { x.social->OnActionPostedWithShareDialog("a", "p"); },
       {fb + " - OnActionPostedWithShareDialog() Fired. actionType: a, propertyName: p"}},
      {[](Listeners& x) { x.social->OnFailedToPostActionWithShareDialog("a", "p", "e"); },
       {fb + " - OnFailedToPostActionWithShareDialog() Fired. actionType: a, propertyName: p, "
             "Error: e"}},
      {[](Listeners& x) { x.social->OnCheckPageLikedResultArrived("pg", false); },
       {fb + " - OnCheckPageLikedResultArrived() Fired. pageId: pg, liked: False"}},
      {[](Listeners& x) { x.social->OnFailedToCheckPageLiked("pg", "e"); },
       {fb + " - OnFailedToCheckPageLiked() Fired. pageId: pg, Error: e"}},
      {[](Listeners& x) { x.games->OnInitializationCompleted(); },
       {gp + " - OnInitializationCompleted() Fired."}},
      {[](Listeners& x) { x.games->OnFailedToInvitePlayersToRoom(); },
       {gp + " - OnFailedToInvitePlayersToRoom() Fired."}},
      {[](Listeners& x) { x.games->OnFailedToLoadLeaderboardMetadata("lb", "e"); },
       {gp + " - OnFailedToLoadLeaderboardMetadata() Fired. leaderboardId: lb, Error: e"}},
      {[](Listeners& x) { x.games->OnFailedToLoadLeaderboardScores("lb", "e"); },
       {gp + " - OnFailedToLoadLeaderboardScores() Fired. leaderboardId: lb, Error: e"}},
      {[](Listeners& x) { x.games->OnFailedToLoadCurrentPlayerLeaderboardScore("lb", "e"); },
       {gp + " - OnFailedToLoadCurrentPlayerLeaderboardScore() Fired. leaderboardId: lb, "
             "Error: e"}},
      {[](Listeners& x) { x.games->OnScoreSubmitted("lb"); },
       {gp + " - OnScoreSubmitted() Fired. leaderboardId: lb"}},
      {[](Listeners& x) { x.games->OnFailedToSubmitScore("lb", "e"); },
       {gp + " - OnFailedToSubmitScore() Fired. leaderboardId: lb, Error: e"}},
      {[](Listeners& x) { x.games->OnAchievementUnlocked("ach"); },
       {gp + " - OnAchievementUnlocked Fired. achievementId: ach"}},
      {[](Listeners& x) { x.games->OnFailedToUnlockAchievement("ach", "e"); },
       {gp + " - OnFailedToUnlockAchievement() Fired. achievementId: ach, Error: e"}},
      {[](Listeners& x) { x.games->OnAchievementIncremented("ach"); },
       {gp + " - OnAchievementIncremented() Fired. achievementId: ach"}},
      {[](Listeners& x) { x.games->OnFailedToIncrementAchievement("ach", "e"); },
       {gp + " - OnFailedToIncrementAchievement() Fired. achievementId: ach, Error: e"}},
      {[](Listeners& x) { x.games->OnInvitationReceived("inv", "Ana", "p7"); },
       {gp + " - OnInvitationReceived() Fired. invitationId -> inv, inviterName -> Ana, "
             "inviterParticipantId -> p7"}},
      {[](Listeners& x) { x.games->OnInvitationDeclined("p7"); },
       {gp + " - OnInvitationDeclined() Fired. inviterParticipantId: p7"}},
      {[](Listeners& x) { x.games->OnInvitationRemoved("inv"); },
       {gp + " - OnInvitationRemoved() Fired. invitationId: inv"}},
      {[](Listeners& x) { x.games->OnPlayersInvitedToRoom(nullptr); },
       {gp + " - OnPlayersInvitedToRoom Fired. invitees.Count -> 0"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lines.front());
    log.Clear();
    row.call(l);
    EXPECT_EQ(log.lines(), row.lines);
  }

  // With debug off the same callbacks say nothing.
  l.social->debug = l.games->debug = false;
  log.Clear();
  for (const Row& row : rows) row.call(l);
  EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
}

TEST_F(MenuReachTest, ASignInRefreshesTheMenuWithOrWithoutDebug) {
  game::MainMenu& menu = Open();
  auto* social = engine.FindObjectOfType<game::FacebookSNSListener>();
  ASSERT_NE(social, nullptr);
  EXPECT_EQ(social->mainMenu.get(), &menu);  // wired by the scene
  engine::Object& button = engine.CreateObject("login_btn_fb");
  menu.login_btn_fb = &button;
  log.Clear();
  social->OnUserLoggedIn();
  EXPECT_EQ(Level::GetFbLogin(), 1);
  EXPECT_FALSE(button.activeSelf());
  EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());  // debug is off
}

// A room that takes the invitation or refuses it.
class FakeRoom : public game::GuestRoom {
 public:
  explicit FakeRoom(bool joins) : joins_(joins) {}
  bool JoinAsGuest(const std::string& inviter, std::string& why) override {
    asked = inviter;
    if (!joins_) why = "the room is full";
    return joins_;
  }
  std::string asked;

 private:
  bool joins_;
};

TEST_F(MenuReachTest, AnAcceptedInvitationHandsTheNextDriveToTheRoomAsAGuest) {
  Open();
  auto* games = engine.FindObjectOfType<game::GoogleGPGSListener>();
  ASSERT_NE(games, nullptr);
  EXPECT_FALSE(games->debug);
  // The player had chosen a free ride as a host.
  Level::free_ride = 1;
  Level::host = 1;
  Level::multiplayer = 0;

  // This run has no room service: the drive is refused, the parameters stay whole.
  games->OnInvitationAccepted("p7");
  EXPECT_EQ(Level::multiplayer, 0);
  EXPECT_EQ(Level::free_ride, 1);
  EXPECT_EQ(Level::host, 1);
  EXPECT_TRUE(log.Contains("the invitation cannot be taken up (this run has no multiplayer)"));

  auto refusing = std::make_unique<FakeRoom>(false);
  games->room = std::move(refusing);
  games->OnInvitationAccepted("p7");
  EXPECT_EQ(Level::multiplayer, 0);
  EXPECT_TRUE(log.Contains("(the room is full)"));

  auto joining = std::make_unique<FakeRoom>(true);
  FakeRoom& room = *joining;
  games->room = std::move(joining);
  games->OnInvitationAccepted("p7");
  EXPECT_EQ(room.asked, "p7");
  EXPECT_EQ(Level::multiplayer, 1);
  EXPECT_EQ(Level::host, 0);
  EXPECT_EQ(Level::free_ride, 0);  // as the menu's multiplayer button does
}

}  // namespace
