#pragma once
// The profile's first-start values and the seeding of every map's first route.
namespace game {

// Once per profile ("firsttime" 0 → 1): steering sensitivity 1.0, the engine starting by
// itself, and route 0 of every map unlocked. Then, every time: route 0 of every map is
// unlocked unless it is already done. Nothing here ever sets a route back.
void SeedProfile();

}  // namespace game
