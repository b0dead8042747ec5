#include "engine/services/house_ad_network.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/services/main_thread_queue.h"

namespace engine {
namespace {

Vec2 AdViewSize(const AdView& view) {
  if (view.format == AdFormat::MRec) return {300, 250};
  return {view.width, view.width >= 512 ? 80.0f : 50.0f};
}

Vec2 Place(AdViewPosition position, Vec2 size, Vec2 canvas) {
  const float left = 0, centerX = (canvas.x - size.x) / 2, right = canvas.x - size.x;
  const float top = 0, centerY = (canvas.y - size.y) / 2, bottom = canvas.y - size.y;
  switch (position) {
    case AdViewPosition::TopLeft:
      return {left, top};
    case AdViewPosition::TopCenter:
      return {centerX, top};
    case AdViewPosition::TopRight:
      return {right, top};
    case AdViewPosition::Centered:
      return {centerX, centerY};
    case AdViewPosition::CenterLeft:
      return {left, centerY};
    case AdViewPosition::CenterRight:
      return {right, centerY};
    case AdViewPosition::BottomLeft:
      return {left, bottom};
    case AdViewPosition::BottomCenter:
      return {centerX, bottom};
    case AdViewPosition::BottomRight:
      return {right, bottom};
  }
  return {left, top};
}

std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::shared_ptr<Texture> MakeHousePoster(int width, int height, Color top, Color bottom) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0;
    const bool band = y > height * 2 / 5 && y < height * 3 / 5;
    const float lift = band ? 0.25f : 0.0f;
    const float r = top.r + (bottom.r - top.r) * t + lift;
    const float g = top.g + (bottom.g - top.g) * t + lift;
    const float b = top.b + (bottom.b - top.b) * t + lift;
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = Byte(r);
      p[1] = Byte(g);
      p[2] = Byte(b);
      p[3] = 255;
    }
  }
  return std::make_shared<Texture>(width, height, std::move(rgba));
}

HouseAdNetwork::HouseAdNetwork(Engine& engine, MainThreadQueue& queue, HouseAdSettings settings,
                               HouseAdOptions options)
    : AdNetworkBase(engine, queue), settings_(settings), options_(options), random_(options.seed) {
  LoadPosters();
  for (int i = 0; i < kAdFormatCount; ++i)
    posters_[i] = library_[static_cast<int>(HousePosterKindOf(static_cast<AdFormat>(i)))].front();
}

void HouseAdNetwork::LoadPosters() {
  // Without an asset tree (a test's engine) the plain posters are all there is.
  AssetDatabase* assets = engine().GetModule<AssetDatabase>();
  const Color tops[kHousePosterKinds] = {
      {0.15f, 0.15f, 0.15f, 1}, {0.8f, 0.25f, 0.2f, 1}, {0.1f, 0.45f, 0.85f, 1}};
  std::vector<std::string> missing;
  for (int k = 0; k < kHousePosterKinds; ++k) {
    const auto kind = static_cast<HousePosterKind>(k);
    for (int n = 0; assets && n < kHousePosters; ++n) {
      const std::string path = HousePosterPath(kind, n);
      if (!assets->Exists(path, typeid(Texture))) {
        missing.push_back(path);
        continue;
      }
      if (auto poster = assets->Load<Texture>(path)) library_[k].push_back(std::move(poster));
    }
    if (library_[k].empty())
      library_[k].push_back(MakeHousePoster(64, 64, tops[k], {0.05f, 0.05f, 0.1f, 1}));
  }
  if (!missing.empty())
    Log::Warning("house adverts: " + std::to_string(missing.size()) +
                 " posters are missing from the asset tree (" + missing.front() +
                 (missing.size() > 1 ? ", ..." : "") + "); plain ones stand in");
}

void HouseAdNetwork::NextPoster(AdFormat format) {
  const int k = static_cast<int>(HousePosterKindOf(format));
  const auto& posters = library_[k];
  posters_[static_cast<int>(format)] = posters[static_cast<size_t>(next_[k]) % posters.size()];
  ++next_[k];
}

void HouseAdNetwork::OnFullscreenOpened(const FullscreenAd& ad) {
  NextPoster(ad.format);
}

AdLoadOutcome HouseAdNetwork::DecideLoad(AdFormat format, const std::string&) {
  AdLoadOutcome outcome;
  outcome.latencySeconds = settings_.loadLatencySeconds;
  const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
  if (draw >= settings_.fillRate) {
    outcome.filled = false;
    outcome.networkName.clear();
    outcome.error = AdErrorCode::NoFill;
    outcome.message = "the house network has no advert for this request";
  } else if (!IsFullscreen(format)) {
    NextPoster(format);  // the banner or MREC that this load brings
  }
  return outcome;
}

double HouseAdNetwork::Duration(AdFormat format) const {
  switch (format) {
    case AdFormat::AppOpen:
      return options_.appOpenSeconds;
    case AdFormat::Rewarded:
      return options_.rewardedSeconds;
    default:
      return options_.interstitialSeconds;
  }
}

double HouseAdNetwork::SecondsLeft() const {
  const auto& shown = fullscreen();
  if (!shown || !shown->open) return 0;
  return std::max(0.0, Duration(shown->format) - (now_ - shown->openedAt));
}

std::optional<HouseAdNetwork::FullscreenView> HouseAdNetwork::fullscreenView() const {
  const auto& shown = fullscreen();
  if (!shown || !shown->open) return std::nullopt;
  const double left = SecondsLeft();
  const bool done = left <= 0;
  return FullscreenView{shown->format, left, done || shown->format == AdFormat::Rewarded,
                        done && shown->format == AdFormat::Rewarded,
                        posters_[static_cast<int>(shown->format)]};
}

std::vector<HouseAdNetwork::AdViewRect> HouseAdNetwork::visibleAdViews(Vec2 canvasSize) const {
  std::vector<AdViewRect> out;
  for (const auto& [key, view] : adViews()) {
    if (!view.visible || !view.loaded) continue;
    const Vec2 size = AdViewSize(view);
    const Vec2 min = Place(view.position, size, canvasSize);
    out.push_back(
        {view.format, min, min + size, view.background, posters_[static_cast<int>(view.format)]});
  }
  return out;
}

void HouseAdNetwork::PressClose() {
  const auto view = fullscreenView();
  if (view && view->closable) RequestClose(view->secondsLeft <= 0);
}

void HouseAdNetwork::Update(double now) {
  now_ = now;
  if (options_.autoClose && fullscreen() && fullscreen()->open && SecondsLeft() <= 0)
    RequestClose(true);
  AdNetworkBase::Update(now);
}

bool HouseAdNetwork::IsTablet() const {
  const float dpi = Screen::dpi();
  if (dpi <= 0) return false;
  const double inches = std::hypot(Screen::width(), Screen::height()) / dpi;
  return inches >= 7.0;
}

}  // namespace engine
