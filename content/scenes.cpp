#include "content/scenes.h"

#include "content/scenes/gameplay_scene.h"
#include "content/scenes/logo_scene.h"
#include "content/scenes/photo_scene.h"
#include "content/scenes/startup_scene.h"
#include "engine/assets/object_template.h"

namespace content {
namespace {

// The in-between scene: one object with the component that moves on to the drive or the menu.
void WriteLoadGameplayScene(ContentWriter& out) {
  const engine::Json scene = {
      {"objects", {{{"name", "LoadGameplay"}, {"components", {{{"type", "LoadGameplay"}}}}}}}};
  engine::ErrorList errors;
  if (!engine::ObjectTemplate::Parse(scene, "Scenes/LoadGameplay", errors)) {
    for (const std::string& e : errors.errors()) out.AddError(e);
    return;
  }
  out.WriteJson("Scenes/LoadGameplay", scene);
}

}  // namespace

void WriteScenes(ContentWriter& out, std::uint64_t seed) {
  scenes::WriteStartupScene(out);
  scenes::WriteLogoScene(out);
  WriteLoadGameplayScene(out);
  scenes::WriteGameplayScene(out);
  scenes::WritePhotoScene(out, seed);
}

}  // namespace content
