#pragma once
// The logo scene ("Scenes/Logo"): the Intro controller and the Kerbside logo, which fades in
// and out over a calm backdrop before the main menu.
#include "content/content_writer.h"
#include "engine/assets/json.h"

namespace content::scenes {

// The scene data, {"objects": [...]}.
engine::Json LogoScene();

void WriteLogoScene(ContentWriter& out);

}  // namespace content::scenes
