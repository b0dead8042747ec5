#include "content/scenes.h"

#include "content/scenes/gameplay_scene.h"
#include "content/scenes/garage_backdrop.h"
#include "content/scenes/logo_scene.h"
#include "content/scenes/startup_scene.h"
#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "game/frontend/scene_advance.h"

namespace content {
namespace {

struct PlaceholderScene {
  const char* name;
  const char* next;
  float after;
  const char* label;
};

// Until the main menu exists, its scene says in the log what it stands for and shows the
// garage backdrop, its turntable empty.
constexpr PlaceholderScene kScenes[] = {
    {"MainMenu", "", 0.0f, "main menu (placeholder)"},
};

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

void WriteScenes(ContentWriter& out) {
  const std::vector<engine::Json> backdrop = scenes::GarageBackdrop(out);
  for (const PlaceholderScene& s : kScenes) {
    engine::Engine engine;  // a scratch engine: objects are built live, then written
    engine::Object& root = engine.CreateObject("SceneFlow");
    auto& advance = root.AddComponent<game::SceneAdvance>();
    advance.next = s.next;
    advance.after = s.after;
    advance.label = s.label;
    engine::ErrorList errors;
    engine::Json scene = engine::WriteScene({&root}, errors);
    for (const engine::Json& o : backdrop) scene["objects"].push_back(o);
    // Checked against the components' reflection tables before it is written.
    if (!engine::ObjectTemplate::Parse(scene, std::string("Scenes/") + s.name, errors)) {
      for (const std::string& e : errors.errors()) out.AddError(e);
      continue;
    }
    out.WriteJson(std::string("Scenes/") + s.name, scene);
  }
  scenes::WriteStartupScene(out);
  scenes::WriteLogoScene(out);
  WriteLoadGameplayScene(out);
  scenes::WriteGameplayScene(out);
}

}  // namespace content
