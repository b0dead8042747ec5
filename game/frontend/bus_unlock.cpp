/*
 * Answers what a bus takes to unlock, from a fixed table that the profile can override. The base
 * lookups read the table alone; the other two ask the profile first and fall back on them. A
 * marked bus therefore gives 0 for both XP and adverts, and the profile is asked again on every
 * call.
 */
#include "game/frontend/bus_unlock.h"

#include <array>

#include "game/profile/level.h"

namespace game {
namespace {

struct Unlock {
  int xp;
  int ads;
};

// The position in the table is the bus number, so the order of rows matters: bus 5 takes 40000 XP
// or 10 adverts.
constexpr std::array<Unlock, 20> kTable = {{{0, 0},
                                            {5000, 5},
                                            {10000, 5},
                                            {20000, 5},
                                            {30000, 5},
                                            {40000, 10},
                                            {50000, 10},
                                            {60000, 10},
                                            {70000, 10},
                                            {80000, 15},
                                            {90000, 15},
                                            {100000, 15},
                                            {110000, 15},
                                            {120000, 20},
                                            {130000, 20},
                                            {140000, 20},
                                            {150000, 20},
                                            {175000, 20},
                                            {200000, 20},
                                            {225000, 20}}};
// Used for bus numbers below 0 or above 19.
constexpr Unlock kOther = {150000, 20};

Unlock Row(int bus) {
  return bus >= 0 && bus < static_cast<int>(kTable.size()) ? kTable[bus] : kOther;
}

bool MarkedUnlocked(int bus) {
  return Level::GetPurchasedVehicle(bus) == 1;
}

}  // namespace

int BaseXpToUnlock(int bus) {
  return Row(bus).xp;
}

int BaseAdsToUnlock(int bus) {
  return Row(bus).ads;
}

int XpToUnlock(int bus) {
  if (MarkedUnlocked(bus)) return 0;
  // The share lifts only the XP threshold; AdsToUnlock still answers 5 for an unmarked bus 1.
  if (bus == 1 && Level::GetFbShareUnlockVehicle() == 1) return 0;
  return BaseXpToUnlock(bus);
}

int AdsToUnlock(int bus) {
  return MarkedUnlocked(bus) ? 0 : BaseAdsToUnlock(bus);
}

std::string GroupThousands(long long value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes in where a multiple of three digits remains: in 150000 that is at i = 3. The
    // test on i prevents a leading comma.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

}  // namespace game
