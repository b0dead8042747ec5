#pragma once
// The staging scene for tiled photographs ("Scenes/PhotoScene", reached with --scene
// PhotoScene, outside the scene chain): the old town's map with its pieces, a day sun and sky,
// the traffic point on the junction with lights nearest the map's middle, PhotoScene's
// spawners around it, and a main camera looking down the street at it with a HiResScreenshot
// ready.
#include <cstdint>

#include "content/city/map_data.h"
#include "content/content_writer.h"
#include "engine/assets/json.h"

namespace content::scenes {

// The map the scene stages.
inline constexpr int kPhotoMap = 1;

// The scene data, {"objects": [...]}, for that map's layout.
engine::Json PhotoScene(const city::MapData& map);

void WritePhotoScene(ContentWriter& out, std::uint64_t seed);

}  // namespace content::scenes
