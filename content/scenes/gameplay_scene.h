#pragma once
// The gameplay scene ("Scenes/Gameplay"): the controller "Main" wired to the HUD, camera,
// sun, sounds and steering wheel; the content loader "MainLoader"; the camera rig with its
// four views; the sun; the pool of alighting passengers "exitpass"; and the HUD canvas.
#include "content/content_writer.h"
#include "engine/assets/json.h"

namespace content::scenes {

// The scene data, {"objects": [...]}.
engine::Json GameplayScene();

// Writes the scene and the HUD's pictures.
void WriteGameplayScene(ContentWriter& out);

}  // namespace content::scenes
