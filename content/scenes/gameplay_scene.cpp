#include "content/scenes/gameplay_scene.h"

#include <string>

#include "content/scenes/gameplay_hud.h"
#include "content/scenes/hud_textures.h"
#include "content/scenes/scene_json.h"
#include "content/traffic/traffic_writer.h"
#include "engine/assets/object_template.h"

namespace content::scenes {
namespace {

constexpr const char* kMain = "Main";
constexpr const char* kCamera = "Main Camera";
constexpr int kExitPassengers = 7;

// Where the map's placeholders find their pieces. It wakes before "Main" builds the map.
Json MainLoaderObject() {
  Json o = Object("MainLoader");
  AddComponent(o, {{"type", "MainLoader"}});
  return o;
}

// The passengers who step off the bus walk away as pooled figures.
Json ExitPassengerPool() {
  Json templates = Json::array();
  for (int i = 0; i < kExitPassengers; ++i) {
    const std::string name = "exitpasager" + std::to_string(i);
    templates.push_back({{"name", name}, {"template", "Passengers/" + name}, {"preload", 1}});
  }
  Json o = Object("exitpass");
  AddComponent(o, {{"type", "SpawnPool"}, {"poolName", "exitpass"}, {"templates", templates}});
  return o;
}

// The day's sun and the scene's own sky and fog; the weather preset replaces them.
Json Sun() {
  Json o = Object("Sun");
  o["rotation"] = {50, -35, 0};
  AddComponent(o, {{"type", "Light"},
                   {"lightType", "Directional"},
                   {"color", Rgba(1.0f, 0.96f, 0.86f)},
                   {"intensity", 0.95},
                   {"shadows", true}});
  AddComponent(o, {{"type", "SceneRenderSettings"},
                   {"ambientLight", Rgba(0.302f, 0.169f, 0.082f)},
                   {"fog", true},
                   {"fogColor", Rgba(0.8f, 0.753f, 0.702f)},
                   {"fogDensity", 0.006},
                   {"skybox", "Skyboxes/sky_day/sky_day"}});
  return o;
}

// One camera, four views of the bus: the switcher and the three behaviours it enables in turn.
Json CameraRig() {
  Json o = Object(kCamera);
  o["tag"] = "MainCamera";
  o["position"] = {0, 4, -10};
  AddComponent(o, {{"type", "Camera"},
                   {"fieldOfView", 60},
                   {"nearClipPlane", 0.1},
                   {"farClipPlane", 600},
                   {"clearFlags", "Skybox"}});
  AddComponent(o, {{"type", "AudioListener"}});
  AddComponent(o, {{"type", "CameraControl"}, {"DefaultCamera", 0}, {"m_camFixed", Ref(kCamera)}});
  AddComponent(o, {{"type", "CamMouseOrbit"}});
  AddComponent(o, {{"type", "CamInterior"}, {"enabled", false}});
  AddComponent(o, {{"type", "CamFixed"}, {"enabled", false}});
  return o;
}

Json SoundObject(const std::string& name, const std::string& clip) {
  Json o = Object(name);
  AddComponent(
      o, {{"type", "AudioSource"}, {"clip", clip}, {"playOnAwake", false}, {"spatial", false}});
  return o;
}

// The HUD's sounds: pop-up chimes, the route's fanfare, the passengers' scares.
Json Sounds() {
  Json o = Object("Sounds");
  AddChild(o, SoundObject("popup_green", "Sounds/popup_green"));
  AddChild(o, SoundObject("popup_red", "Sounds/popup_red"));
  AddChild(o, SoundObject("level_complete", "Sounds/level_complete"));
  for (int i = 0; i < 3; ++i)
    AddChild(o, SoundObject("scary" + std::to_string(i), "Sounds/scary" + std::to_string(i)));
  return o;
}

Json SteeringWheel() {
  Json o = Object("SteeringWheel");
  AddComponent(
      o, {{"type", "TouchSteeringWheel"}, {"main", Ref(kMain)}, {"wheelTexture", kWheelTexture}});
  return o;
}

Json SkidmarkSource() {
  Json o = Object("Skidmarks");
  AddComponent(o, {{"type", "Skidmarks"}});
  return o;
}

Json MainObject(const Hud& hud) {
  Json gameplay = {
      {"type", "MainGameplay"},
      {"main_camera", Ref(kCamera)},
      {"sun_light", Ref("Sun")},
      {"skidmarks", Ref("Skidmarks")},
      {"steering_wheel", Ref("SteeringWheel")},
      {"sound_popup_green", Ref("Sounds/popup_green")},
      {"sound_popup_red", Ref("Sounds/popup_red")},
      {"sound_level_complete", Ref("Sounds/level_complete")},
      {"sounds_scary", {Ref("Sounds/scary0"), Ref("Sounds/scary1"), Ref("Sounds/scary2")}}};
  for (const auto& [field, value] : hud.mainFields) gameplay[field] = value;
  Json o = Object(kMain);
  AddComponent(o, std::move(gameplay));
  return o;
}

}  // namespace

Json GameplayScene() {
  const Hud hud = BuildGameplayHud(kMain);
  Json objects = Json::array();
  objects.push_back(MainLoaderObject());
  objects.push_back(ExitPassengerPool());
  objects.push_back(TrafficPoolObject());  // the cars the spawners take and give back
  objects.push_back(Sun());
  objects.push_back(CameraRig());
  objects.push_back(Sounds());
  objects.push_back(SkidmarkSource());
  objects.push_back(SteeringWheel());
  objects.push_back(hud.root);
  // Last, so that everything it wires itself to is awake when it builds the drive.
  objects.push_back(MainObject(hud));
  return {{"objects", std::move(objects)}};
}

void WriteGameplayScene(ContentWriter& out) {
  WriteHudTextures(out);
  const Json scene = GameplayScene();
  engine::ErrorList errors;
  // Checked against the components' reflection tables before it is written.
  if (!engine::ObjectTemplate::Parse(scene, "Scenes/Gameplay", errors)) {
    for (const std::string& e : errors.errors()) out.AddError(e);
    return;
  }
  out.WriteJson("Scenes/Gameplay", scene);
}

}  // namespace content::scenes
