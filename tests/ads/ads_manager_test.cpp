// AdsManager over the scripted ad platform: load back-off, the interstitial gate,
// completions that run only for what was really watched, and no app-open advert when the
// game comes back from one of its own full-screen adverts.
#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/platform_module.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/services/services_module.h"
#include "game/telemetry/analytics_logger.h"
#include "tests/services/service_test_support.h"
#include "tests/support/ad_settings.h"

namespace {

using engine::AdFormat;
using engine::ScriptedAdNetwork;
using game::AdsManager;

constexpr double kFrame = 0.25;

class AdsManagerTest : public ::testing::Test {
 protected:
  AdsManagerTest() {
    auto network = std::make_unique<ScriptedAdNetwork>(engine_, services_.queue());
    network_ = network.get();
    services_.SetAds(std::move(network));
    auto analytics = std::make_unique<engine::RecordingAnalytics>();
    analytics_ = analytics.get();
    services_.SetAnalytics(std::move(analytics));
  }

  // The manager, started and with the platform initialised and the first loads answered.
  AdsManager& Start() {
    AdsManager& ads = engine_.CreateObject("Ads").AddComponent<AdsManager>();
    Tick(3);
    return ads;
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Tick(kFrame);
  }

  kbtest::TempDir dir_;
  engine::Engine engine_;
  engine::PlatformModule& platform_ = engine_.AddModule<engine::PlatformModule>(dir_.path());
  engine::ServicesModule& services_ =
      engine_.AddModule<engine::ServicesModule>(engine_, kbtest::ScriptedAdSettings());
  ScriptedAdNetwork* network_ = nullptr;
  engine::RecordingAnalytics* analytics_ = nullptr;
};

TEST_F(AdsManagerTest, FailedInterstitialLoadsBackOffUpToSixtyFourSeconds) {
  network_->ScriptLoads(AdFormat::Interstitial,
                        std::vector<engine::AdLoadOutcome>(10, ScriptedAdNetwork::Fail()));
  std::vector<double> failedAt;
  auto watch = network_->events(AdFormat::Interstitial).loadFailed.Subscribe([&](auto&, auto&) {
    failedAt.push_back(engine_.clock().time());
  });
  AdsManager& ads = Start();
  while (network_->CountCalls("Load", AdFormat::Interstitial) < 11 && engine_.clock().time() < 1000)
    Tick();
  Tick();

  const std::vector<double> loads = network_->CallTimes("Load", AdFormat::Interstitial);
  ASSERT_EQ(loads.size(), 11u);
  ASSERT_EQ(failedAt.size(), 10u);
  std::vector<double> delays;
  for (size_t i = 0; i < failedAt.size(); ++i) delays.push_back(loads[i + 1] - failedAt[i]);
  EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64, 64, 64}));

  ASSERT_EQ(analytics_->Count("ad_inter_loadfail"), 10);
  std::vector<std::int64_t> counts;
  for (const auto& e : analytics_->events)
    if (e.name == "ad_inter_loadfail") {
      EXPECT_EQ(std::get<std::string>(e.parameters[2].value), "NoFill");
      counts.push_back(std::get<std::int64_t>(e.parameters[3].value));
    }
  EXPECT_EQ(counts, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(ads.interstitialRetryAttempt, 0) << "the eleventh load succeeded";
  EXPECT_TRUE(network_->IsReady(AdFormat::Interstitial, "00000000000000a1"));
}

TEST_F(AdsManagerTest, InterstitialWithNothingLoadedIsReportedAndNeverCompletes) {
  network_->SetDefaultOutcome(AdFormat::Interstitial, ScriptedAdNetwork::Fail());
  AdsManager& ads = Start();
  int completed = 0;
  ads.ShowInterstial([&] { ++completed; });
  EXPECT_EQ(analytics_->Count("ad_inter_unable_to_show"), 1);
  EXPECT_EQ(network_->CountCalls("Show", AdFormat::Interstitial), 0);
  EXPECT_FALSE(ads.isShowAds);
  Tick(400);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(ads.showInterCount, 0);
}

TEST_F(AdsManagerTest, RewardRunsItsCompletionOnlyWhenTheAdvertWasWatchedToTheEnd) {
  network_->ScriptLoads(AdFormat::Rewarded, {ScriptedAdNetwork::Fail()});
  AdsManager& ads = Start();
  std::vector<bool> granted;
  auto request = [&] { ads.ShowReward([&](bool g) { granted.push_back(g); }); };

  // Nothing loaded yet: the platform reports a display failure and nothing completes.
  request();
  Tick();
  EXPECT_EQ(analytics_->Count("ad_reward_show_fail"), 1);
  EXPECT_FALSE(ads.isShowAds);

  Tick(12);  // the retry after 2 s brings an advert
  ASSERT_TRUE(ads.IsRewardAvailable());
  request();
  EXPECT_TRUE(ads.isShowAds);
  Tick();
  EXPECT_EQ(analytics_->Count("ad_reward_show"), 1);
  network_->CloseFullscreen(false);  // closed before the end
  Tick(2);
  EXPECT_FALSE(ads.isShowAds);
  EXPECT_TRUE(granted.empty());
  EXPECT_EQ(analytics_->Count("ad_reward_complete"), 0);

  Tick();
  ASSERT_TRUE(ads.IsRewardAvailable());
  request();
  Tick();
  network_->CloseFullscreen(true);
  Tick(2);
  EXPECT_EQ(granted, std::vector<bool>{true});
  EXPECT_EQ(analytics_->Count("ad_reward_complete"), 1);

  // A reward that no request asked for reaches no earlier requester.
  Tick();
  ads.ShowRewardedAd();
  Tick();
  network_->CloseFullscreen(true);
  Tick(2);
  EXPECT_EQ(granted, std::vector<bool>{true});
}

TEST_F(AdsManagerTest, ReturningWhileAFullscreenAdvertIsOpenStartsNoAppOpenAdvert) {
  AdsManager& ads = Start();
  ASSERT_TRUE(ads.IsOpenAdsReady());
  int completed = 0;
  ads.ShowInterstial([&] { ++completed; });
  EXPECT_TRUE(ads.isShowAds);
  Tick();
  ASSERT_TRUE(network_->fullscreen() && network_->fullscreen()->open);

  // The player leaves and comes back while the advert is up, then closes it: the advert's
  // own return to the game comes before its hidden event.
  engine_.SetApplicationPaused(true);
  engine_.SetApplicationPaused(false);
  network_->CloseFullscreen(true);
  Tick();
  EXPECT_EQ(network_->CountCalls("Show", AdFormat::AppOpen), 0);
  Tick();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(ads.showInterCount, 1);
  EXPECT_FALSE(ads.isShowAds);
  EXPECT_EQ(analytics_->Count("ad_inter_complete"), 1);
  EXPECT_EQ(network_->CountCalls("Show", AdFormat::AppOpen), 0);

  // A later return from elsewhere does bring the app-open advert.
  engine_.SetApplicationPaused(true);
  engine_.SetApplicationPaused(false);
  EXPECT_EQ(network_->CountCalls("Show", AdFormat::AppOpen), 1);
  EXPECT_TRUE(ads.isShowAds);
}

}  // namespace
