// The house advert network's posters from the generated asset tree: the banner, the MREC and
// the full-screen advert each show the generator's posters of their kind, the next one at
// each load or opening; a tree without them gets plain ones and a warning.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform_module.h"
#include "engine/services/house_ad_network.h"
#include "engine/services/house_posters.h"
#include "engine/services/services_module.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::AdFormat;
using engine::HousePosterKind;

constexpr double kFrame = 0.25;
const std::string kUnit = "00000000000000aa";

class HousePostersTest : public ::testing::Test {
 protected:
  void Install(const std::string& tree) {
    engine.AddModule<engine::AssetDatabase>(tree);
    auto network = std::make_unique<engine::HouseAdNetwork>(engine, services.queue(),
                                                            engine::HouseAdSettings{1.0, 0});
    house = network.get();
    services.SetAds(std::move(network));
    house->SetSdkKey(std::string(86, 'k'));
    house->Initialize([](const engine::SdkConfiguration&) {});
    Tick();
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  // The poster a banner (or MREC) shows once loaded.
  std::shared_ptr<engine::Texture> AdViewPoster(AdFormat format) {
    house->CreateAdView(format, kUnit, engine::AdViewPosition::TopCenter);
    house->ShowAdView(format, kUnit);
    Tick(2);
    for (const auto& view : house->visibleAdViews())
      if (view.format == format) return view.poster;
    return nullptr;
  }
  std::shared_ptr<engine::Texture> FullscreenPoster() {
    house->Load(AdFormat::Interstitial, kUnit);
    Tick(2);
    house->Show(AdFormat::Interstitial, kUnit);
    Tick();
    const auto view = house->fullscreenView();
    std::shared_ptr<engine::Texture> poster = view ? view->poster : nullptr;
    Tick(30);  // the countdown
    house->PressClose();
    Tick(2);
    return poster;
  }

  engine::Engine engine;
  engine::LogCapture log;
  engine::PlatformModule& platform = engine.AddModule<engine::PlatformModule>("/nonexistent");
  engine::ServicesModule& services =
      engine.AddModule<engine::ServicesModule>(engine, engine::ServiceSettings{});
  engine::HouseAdNetwork* house = nullptr;
};

TEST_F(HousePostersTest, EachFormatShowsTheGeneratorsPostersOfItsKindInTurn) {
  Install(KB_ASSET_DIR);
  EXPECT_FALSE(log.Contains("posters are missing"));
  const auto banner = AdViewPoster(AdFormat::Banner);
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->width(), engine::HousePosterSizeOf(HousePosterKind::Banner).width);
  EXPECT_EQ(banner->height(), engine::HousePosterSizeOf(HousePosterKind::Banner).height);
  const auto mrec = AdViewPoster(AdFormat::MRec);
  ASSERT_TRUE(mrec);
  EXPECT_EQ(mrec->width(), engine::HousePosterSizeOf(HousePosterKind::Rectangle).width);

  // Each full-screen advert opened shows the next poster; after the last, the first again.
  std::vector<const engine::Texture*> shown;
  for (int i = 0; i <= engine::kHousePosters; ++i) {
    const auto poster = FullscreenPoster();
    ASSERT_TRUE(poster) << i;
    EXPECT_EQ(poster->width(), engine::HousePosterSizeOf(HousePosterKind::FullScreen).width);
    shown.push_back(poster.get());
  }
  EXPECT_EQ(std::set<const engine::Texture*>(shown.begin(), shown.end()).size(),
            static_cast<size_t>(engine::kHousePosters));
  EXPECT_EQ(shown.front(), shown.back());
}

TEST_F(HousePostersTest, ATreeWithoutPostersGetsPlainOnesAndSaysSo) {
  kbtest::TempDir empty;
  Install(empty.path());
  EXPECT_EQ(log.Count("posters are missing from the asset tree (Posters/banner_0, ...)"), 1);
  const auto banner = AdViewPoster(AdFormat::Banner);
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->width(), 64);
  EXPECT_TRUE(FullscreenPoster());
}

}  // namespace
