#include "game/guidance/distance_text.h"

#include <cmath>
#include <cstdio>

namespace game {
namespace {

constexpr float kMetresPerYard = 0.9144f;
constexpr float kYardsPerMile = 1760;

std::string Rounded(float value, const char* unit) {
  const float step = value < 100 ? 5.0f : 10.0f;
  char text[32];
  std::snprintf(text, sizeof text, "%d %s", static_cast<int>(std::lround(value / step) * step),
                unit);
  return text;
}

std::string Tenths(float value, const char* unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", std::round(value * 10) / 10, unit);
  return text;
}

}  // namespace

std::string FormatDistance(float metres, bool imperial) {
  const float m = std::isfinite(metres) && metres > 0 ? metres : 0;
  if (!imperial) return m < 995 ? Rounded(m, "m") : Tenths(m / 1000, "km");
  const float yards = m / kMetresPerYard;
  // From half a mile on the distance reads in miles, as road signs give it.
  return yards < kYardsPerMile / 2 ? Rounded(yards, "yd") : Tenths(yards / kYardsPerMile, "mi");
}

}  // namespace game
