#include "game/profile/profile_keys.h"

#include <array>

namespace game {
namespace {

// Level's keys, one per accessor, and those kept by the ads manager and the loading screen.
constexpr std::array<std::string_view, 26> kKeys = {
    "vehicle",        "firsttime",     "gamerated",
    "xppoints",       "devicerange",   "totaldistance",
    "totaltime",      "gear",          "speed",
    "guidance",       "autoengine",    "drivingmode",
    "sensitivity",    "fblogin",       "fblike",
    "playtimes",      "drivingpopup",  "sharefbunlockvehicle",
    "level",          "googlelogin",   "fbscoreshared",
    "fbshared",       "googleplusone", "mpusername",
    "Ads_Unlock_Car", "select_age"};
// Keys made of a prefix and numbers.
constexpr std::array<std::string_view, 2> kPrefixes = {"routesinfo", "vehiclepurchased"};

}  // namespace

bool IsProfileKey(std::string_view key) {
  for (std::string_view k : kKeys)
    if (key == k) return true;
  for (std::string_view p : kPrefixes)
    if (key.starts_with(p)) return true;
  return false;
}

}  // namespace game
