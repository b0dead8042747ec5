#pragma once
// The start-up loading scene ("Scenes/Startup"): the LoadingScreen controller wired to its
// canvas (the loading bar panel and the year-of-birth panel), and the remote configuration,
// which lives on for the whole run.
#include "content/content_writer.h"
#include "engine/assets/json.h"

namespace content::scenes {

// The scene data, {"objects": [...]}.
engine::Json StartupScene();

void WriteStartupScene(ContentWriter& out);

}  // namespace content::scenes
