#pragma once
#include <cstdint>

#include "content/content_writer.h"

namespace content {

// The scenes of the build list, in order; the last, the staging scene for photographs, is
// outside the scene chain.
inline constexpr const char* kSceneNames[] = {"Startup",      "Logo",     "MainMenu",
                                              "LoadGameplay", "Gameplay", "PhotoScene"};

// Writes "Scenes/<name>" for every scene of the build list but the main menu, which follows
// the maps.
void WriteScenes(ContentWriter& out, std::uint64_t seed);

}  // namespace content
