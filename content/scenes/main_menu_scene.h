#pragma once
// The "MainMenu" scene: the garage backdrop with the bus on its turntable, and the menu's
// screens over it.
#include <vector>

#include "content/content_writer.h"
#include "content/maps/maps.h"
#include "engine/assets/json.h"

namespace content::scenes {

engine::Json MainMenuScene(ContentWriter& out, const std::vector<MapSummary>& maps);
void WriteMainMenuScene(ContentWriter& out, const std::vector<MapSummary>& maps);

}  // namespace content::scenes
