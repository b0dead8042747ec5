#pragma once
// The "LevelCrossings" group of a map template: for each level crossing a `CaleFerata` object
// on the track with its trigger, striped barrier arms on their posts, red flashing lamps, the
// stop colliders and start triggers, and its train waiting up the track.
#include <string>

#include "content/city/map_data.h"
#include "engine/assets/json.h"

namespace content::maps {

inline constexpr const char* kLevelCrossingsGroup = "LevelCrossings";
std::string LevelCrossingName(size_t crossing);
std::string TrainName(size_t crossing);

engine::Json LevelCrossings(const city::MapData& map);

}  // namespace content::maps
