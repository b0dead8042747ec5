#pragma once
// The posters of the house advert network in the asset tree: the content generator draws
// them and the network shows them. Each kind has kHousePosters pictures,
// "Posters/<kind>_<n>.png", at the size of its place on screen (twice over, for sharpness).
#include <string>

#include "engine/services/ad_mediation.h"

namespace engine {

enum class HousePosterKind { Banner, Rectangle, FullScreen };
inline constexpr int kHousePosterKinds = 3;
inline constexpr int kHousePosters = 3;

struct HousePosterSize {
  int width, height;
};

inline const char* HousePosterKindName(HousePosterKind kind) {
  switch (kind) {
    case HousePosterKind::Banner:
      return "banner";
    case HousePosterKind::Rectangle:
      return "rectangle";
    case HousePosterKind::FullScreen:
      return "fullscreen";
  }
  return "fullscreen";
}

// The banner is 320 × 50 or 512 × 80 on the canvas, the MREC 300 × 250, the full-screen
// poster 800 × 450.
inline HousePosterSize HousePosterSizeOf(HousePosterKind kind) {
  switch (kind) {
    case HousePosterKind::Banner:
      return {1024, 160};
    case HousePosterKind::Rectangle:
      return {600, 500};
    case HousePosterKind::FullScreen:
      return {1600, 900};
  }
  return {1600, 900};
}

// The resource path of poster n of a kind.
inline std::string HousePosterPath(HousePosterKind kind, int n) {
  return std::string("Posters/") + HousePosterKindName(kind) + "_" + std::to_string(n);
}

// Which posters an advert format shows.
inline HousePosterKind HousePosterKindOf(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return HousePosterKind::Banner;
    case AdFormat::MRec:
      return HousePosterKind::Rectangle;
    default:
      return HousePosterKind::FullScreen;
  }
}

}  // namespace engine
