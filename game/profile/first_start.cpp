#include "game/profile/first_start.h"

#include "game/profile/level.h"

namespace game {
namespace {

constexpr int kMaps = 13;
constexpr int kUnlocked = 1;
constexpr int kDone = 2;

// Raises route 0 of every map to unlocked; a route already done keeps its state.
void UnlockFirstRoutes() {
  for (int m = 0; m < kMaps; ++m)
    if (Level::GetRoutesInfo(m, 0) != kDone) Level::SetRoutesInfo(m, 0, kUnlocked);
}

}  // namespace

void SeedProfile() {
  if (Level::GetFirstTime() == 0) {
    Level::SetFirstTime(1);
    Level::SetSensitivity(1.0f);
    Level::SetAutoStartEngine(1);
  }
  UnlockFirstRoutes();
}

}  // namespace game
