#pragma once
// What unlocks each bus of the fleet: the total XP from which it counts as unlocked (XP is
// not spent), and the rewarded adverts that unlock it for good. A bus marked unlocked in the
// profile (by adverts or, for bus 1, by the share) needs neither.
#include <string>

namespace game {

// The table alone, for bus b (numbers outside the fleet answer with the last row's values).
int BaseXpToUnlock(int bus);
int BaseAdsToUnlock(int bus);

// With the profile: 0 for a bus marked unlocked, and bus 1's threshold gone once the share
// was used.
int XpToUnlock(int bus);
int AdsToUnlock(int bus);

// A whole number with thousands grouped by commas: 150000 → "150,000".
std::string GroupThousands(long long value);

}  // namespace game
