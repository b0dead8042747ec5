#pragma once
// The normal maps of the two grass layers of the ground: tileable bumps of tufts and hollows,
// one per grass texture, in the same tile as it.
#include <cstdint>

#include "content/content_writer.h"

namespace content::maps {

inline constexpr const char* kGrassBumps[2] = {"Textures/grass_bump", "Textures/grass2_bump"};

void WriteGroundBumps(ContentWriter& out, std::uint64_t seed);

}  // namespace content::maps
