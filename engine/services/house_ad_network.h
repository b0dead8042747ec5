#pragma once
// The game's own advert network, run on the device: it fills load requests with posters of
// the game at the fill rate and after the latency of the settings. The posters come from the
// asset tree (house_posters.h), the next one of its kind for each banner or MREC loaded and
// each full-screen advert opened; a poster missing from the tree is named in a warning and a
// plain one stands in. A full-screen advert is
// drawn over the game with a countdown and a close button: app-open and interstitial
// adverts can be closed once their countdown has run out; a rewarded advert can be closed
// at any time and grants its reward only when its countdown has run out. The banner and
// the MREC sit where they were created.
//
// Drawing and input belong to the UI: it reads fullscreenView() and visibleAdViews() each
// frame and calls PressClose() and PressAdvert().
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/services/ad_network_base.h"
#include "engine/services/house_posters.h"
#include "engine/services/settings.h"

namespace engine {

struct HouseAdOptions {
  double appOpenSeconds = 3;
  double interstitialSeconds = 5;
  double rewardedSeconds = 15;
  // Close every full-screen advert as watched when its countdown runs out: for runs where
  // no one can press the close button (headless).
  bool autoClose = false;
  std::uint64_t seed = 1;  // of the fill decisions
};

class HouseAdNetwork : public AdNetworkBase {
 public:
  HouseAdNetwork(Engine& engine, MainThreadQueue& queue, HouseAdSettings settings,
                 HouseAdOptions options = {});

  struct FullscreenView {
    AdFormat format;
    double secondsLeft;  // of the countdown
    bool closable;       // the close button works
    bool rewardEarned;   // a rewarded advert has been watched to the end
    std::shared_ptr<Texture> poster;
  };
  // The full-screen advert on screen, if any.
  std::optional<FullscreenView> fullscreenView() const;

  struct AdViewRect {
    AdFormat format;
    Vec2 min, max;  // canvas units, y down
    Color background;
    std::shared_ptr<Texture> poster;
  };
  // The banner and MREC on screen, placed on a canvas of that size.
  std::vector<AdViewRect> visibleAdViews(Vec2 canvasSize = {1280, 720}) const;

  // The close button; ignored while it is not closable.
  void PressClose();
  // A press on the advert itself.
  void PressAdvert() { ClickFullscreen(); }

  void Update(double now) override;
  // A screen of 7 inches or more across.
  bool IsTablet() const override;

 protected:
  AdLoadOutcome DecideLoad(AdFormat format, const std::string& adUnitId) override;
  bool AcceptsSdkKey(const std::string& key) const override { return IsValidAdSdkKey(key); }
  void OnFullscreenOpened(const FullscreenAd& ad) override;

 private:
  double Duration(AdFormat format) const;
  double SecondsLeft() const;
  // The posters of every kind from the asset tree, plain ones where they are missing.
  void LoadPosters();
  // Hands out the next poster of the format's kind as that format's advert.
  void NextPoster(AdFormat format);

  HouseAdSettings settings_;
  HouseAdOptions options_;
  std::mt19937_64 random_;
  std::vector<std::shared_ptr<Texture>> library_[kHousePosterKinds];
  int next_[kHousePosterKinds] = {};
  std::shared_ptr<Texture> posters_[kAdFormatCount];  // what each format's advert shows
  double now_ = 0;
};

// A plain generated poster: a vertical blend between two colours with a lighter band.
std::shared_ptr<Texture> MakeHousePoster(int width, int height, Color top, Color bottom);

}  // namespace engine
