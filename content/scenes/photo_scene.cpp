#include "content/scenes/photo_scene.h"

#include <cmath>
#include <string>

#include "content/city/city.h"
#include "content/city/geometry.h"
#include "content/scenes/scene_json.h"
#include "content/traffic/traffic_writer.h"
#include "engine/assets/object_template.h"

namespace content::scenes {
namespace {

constexpr const char* kStage = "PhotoStage";
constexpr const char* kPoint = "TrafficPoint";
// The camera stands this far behind the traffic point along the street and this high,
// looking down at the point.
constexpr float kBack = 34, kHeight = 11;

Json Position(const city::Vec3& p) {
  return {p.x, p.y, p.z};
}

Json MainLoaderObject() {
  Json o = Object("MainLoader");
  AddComponent(o, {{"type", "MainLoader"}});
  return o;
}

Json Sun() {
  Json o = Object("Sun");
  o["rotation"] = {42, -35, 0};
  AddComponent(o, {{"type", "Light"},
                   {"lightType", "Directional"},
                   {"color", Rgba(1.0f, 0.96f, 0.86f)},
                   {"intensity", 0.95},
                   {"shadows", true}});
  AddComponent(o, {{"type", "SceneRenderSettings"},
                   {"ambientLight", Rgba(0.302f, 0.169f, 0.082f)},
                   {"fog", true},
                   {"fogColor", Rgba(0.8f, 0.753f, 0.702f)},
                   {"fogDensity", 0.004},
                   {"skybox", "Skyboxes/sky_day/sky_day"}});
  return o;
}

Json Stage(int map) {
  Json o = Object(kStage);
  AddComponent(o, {{"type", "PhotoStage"}, {"map_number", map}, {"photo", Ref(kStage)}});
  AddComponent(o, {{"type", "PhotoScene"}, {"traffic_point", Ref(kPoint)}});
  return o;
}

Json TrafficPoint(const city::Pose& at) {
  Json o = Object(kPoint);
  o["position"] = Position(at.pos);
  o["rotation"] = {0, at.yaw, 0};
  return o;
}

// The junction with lights nearest the middle of the map, seen along its first approach
// (where the traffic comes from and waits); the first route's start when there is none.
city::Pose StagePose(const city::MapData& map) {
  const city::Vec3 middle = (map.bounds.min + map.bounds.max) * 0.5f;
  const city::Junction* best = nullptr;
  float bestDistance = 0;
  for (const city::Junction& j : map.junctions) {
    if (!j.has_lights || j.approaches.empty()) continue;
    const float d = glm::length(j.centre - middle);
    if (!best || d < bestDistance) {
      best = &j;
      bestDistance = d;
    }
  }
  if (!best) return map.routes.empty() ? city::Pose{} : map.routes.front().spawn;
  const city::Vec3 dir = best->approaches.front().dir;
  return {best->centre, glm::degrees(std::atan2(dir.x, dir.z))};
}

// Behind and above the point, pitched down to look at it.
Json Camera(const city::Pose& at) {
  const city::Vec3 forward = city::Forward(at.yaw);
  const city::Vec3 eye = at.pos - forward * kBack + city::Vec3(0, kHeight, 0);
  const float pitch = glm::degrees(std::atan2(kHeight, kBack));
  Json o = Object("Main Camera");
  o["tag"] = "MainCamera";
  o["position"] = Position(eye);
  o["rotation"] = {pitch, at.yaw, 0};
  AddComponent(o, {{"type", "Camera"},
                   {"fieldOfView", 55},
                   {"nearClipPlane", 0.3},
                   {"farClipPlane", 700},
                   {"clearFlags", "Skybox"}});
  AddComponent(o, {{"type", "AudioListener"}});
  AddComponent(o, {{"type", "HiResScreenshot"}, {"scale", 2}});
  return o;
}

}  // namespace

Json PhotoScene(const city::MapData& map) {
  const city::Pose at = StagePose(map);
  Json objects = Json::array();
  // First: the loader reads the piece list of the map the stage names.
  objects.push_back(Stage(map.number));
  objects.push_back(MainLoaderObject());
  objects.push_back(Sun());
  objects.push_back(TrafficPoint(at));
  objects.push_back(TrafficPoolObject());  // the city's traffic cars, as in a drive
  objects.push_back(Camera(at));
  return {{"objects", std::move(objects)}};
}

void WritePhotoScene(ContentWriter& out, std::uint64_t seed) {
  const Json scene = PhotoScene(city::GenerateMap(kPhotoMap, seed));
  engine::ErrorList errors;
  if (!engine::ObjectTemplate::Parse(scene, "Scenes/PhotoScene", errors)) {
    for (const std::string& e : errors.errors()) out.AddError(e);
    return;
  }
  out.WriteJson("Scenes/PhotoScene", scene);
}

}  // namespace content::scenes
