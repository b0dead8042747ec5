// kerbside-car-shot: renders traffic cars offscreen to a PNG, to look at them while working on
// them. The tree must hold the cars and the textures they name (a built asset tree does).
//
//   kerbside-car-shot --tree build/release/assets --car 3 --out /tmp/taxi.png [--night]
//   kerbside-car-shot --tree build/release/assets --all --out /tmp/traffic.png
//   kerbside-car-shot --tree build/release/assets --map map0 --out /tmp/street.png
//
// --map puts the eleven cars on a map's street as a bus driver at a route's start sees them,
// some ahead in the bus's lane and some coming the other way. By night the headlights and
// tail lights are on; --brake and --indicators light those too.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "content/city/city.h"
#include "content/maps/placeholders.h"
#include "content/pieces/sky_fx.h"
#include "content/shot_scene.h"
#include "content/traffic/traffic_catalog.h"
#include "engine/assets/asset.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/window.h"
#include "game/traffic/ai_car.h"

namespace {

using engine::Json;
using engine::Vec3;

content::ShotSun Sun(bool night, float yaw) {
  content::ShotSun sun;
  sun.rotation = night ? Vec3{30, yaw + 60, 0} : Vec3{42, yaw - 40, 0};
  sun.skybox = night ? content::pieces::kSkyPaths[2] : content::pieces::kSkyPaths[0];
  if (night) {
    sun.color = {0.55f, 0.62f, 0.85f, 1};
    sun.intensity = 0.12f;
    sun.ambient = {0.1f, 0.12f, 0.24f, 1};
    sun.fogColor = {0.05f, 0.06f, 0.12f, 1};
  }
  return sun;
}

Json Camera(const Vec3& eye, const Vec3& euler, float fieldOfView) {
  content::ShotCamera camera;
  camera.position = eye;
  camera.rotation = euler;
  camera.fieldOfView = fieldOfView;
  camera.nearClip = 0.1f;
  camera.farClip = 600;
  return content::ShotCameraObject(camera);
}

// The cars alone on an asphalt plain.
Json Plain(const Vec3& eye, const Vec3& euler, bool night, float groundSize) {
  return {{"objects",
           {content::ShotSunObject(Sun(night, 0)),
            {{"name", "Ground"},
             {"scale", {groundSize, 1, groundSize}},
             {"components",
              {{{"type", "MeshFilter"}, {"mesh", "builtin:plane"}},
               {{"type", "MeshRenderer"}, {"materials", {"Materials/Maps/asphalt0"}}}}}},
            Camera(eye, euler, 40)}}};
}

// A point of a route's path `s` metres along it, and the path's direction there.
struct PathPoint {
  Vec3 position, direction;
};
PathPoint At(const city::RoutePath& path, float s) {
  const auto& p = path.points;
  for (size_t i = 0; i + 1 < p.size(); ++i)
    if (path.s[i + 1] >= s) {
      const float span = std::max(path.s[i + 1] - path.s[i], 1e-3f);
      const float t = std::clamp((s - path.s[i]) / span, 0.0f, 1.0f);
      const city::Vec3 at = p[i] + (p[i + 1] - p[i]) * t;
      const city::Vec3 d = city::Dir2D(p[i], p[i + 1]);
      return {{at.x, at.y, at.z}, {d.x, d.y, d.z}};
    }
  return {{p.back().x, p.back().y, p.back().z}, {0, 0, 1}};
}

float YawOfDirection(const Vec3& d) {
  return glm::degrees(std::atan2(d.x, d.z));
}

// Gives the car's repainted part one of the AI car's body colours, as its start does.
void Paint(engine::Object& car, int colour) {
  auto* ai = car.GetComponent<game::AI_Car>();
  if (!ai || colour < 0 || !ai->car_color.get()) return;
  const auto& colours = content::traffic::BodyColours();
  if (const auto m = ai->car_color->material())
    m->color = colours[static_cast<size_t>(colour) % colours.size()];
}

void SetActive(const engine::Ref<engine::Object>& o, bool on) {
  if (engine::Object* p = o.get()) p->SetActive(on);
}

// What the AI car lights: headlights and tail lights by night, brake lights and indicators
// when asked.
void Light(engine::Object& car, bool night, bool brake, bool indicators) {
  auto* ai = car.GetComponent<game::AI_Car>();
  if (!ai) return;
  for (const auto* lamp : {&ai->farL, &ai->farR, &ai->poz_spate0, &ai->poz_spate1})
    SetActive(*lamp, night);
  SetActive(ai->stop0, brake);
  SetActive(ai->stop1, brake);
  for (const auto& l : ai->blinkers_left) SetActive(l, indicators);
  for (const auto& r : ai->blinkers_right) SetActive(r, indicators);
}

bool Render(engine::Engine& engine, engine::RenderSystem& renderer, bool night,
            const std::string& out) {
  engine::Shader::SetGlobalFloat("_NightLights", night ? 1.0f : 0.0f);
  for (int i = 0; i < 4; ++i) engine.Tick(1.0 / 30.0);
  std::string why;
  if (!renderer.SaveLastFrame(out, why)) {
    std::cerr << "car-shot: " << why << "\n";
    return false;
  }
  return true;
}

// The eleven cars on a map's street, seen from a bus driver's seat at a route's start: the
// even ones ahead in the bus's lane, the odd ones coming the other way in the next lane.
int Street(engine::Engine& engine, engine::RenderSystem& renderer, engine::AssetDatabase& db,
           const std::string& mapName, int routeNumber, bool night, bool brake, bool indicators,
           const std::string& out) {
  city::MapData map;
  for (const int n : city::MapNumbers())
    if ((n == city::kTutorial ? std::string("tutorial") : "map" + std::to_string(n)) == mapName)
      map = city::GenerateMap(n);
  if (map.routes.empty()) {
    std::cerr << "car-shot: no map named " << mapName << " with a route\n";
    return 1;
  }
  const city::RoutePath& path =
      map.routes[static_cast<size_t>(routeNumber) % map.routes.size()].path;
  if (path.points.size() < 2) {
    std::cerr << "car-shot: the route has no path\n";
    return 1;
  }
  if (!content::LoadMapWithPieces(engine, map.number)) return 1;
  const PathPoint start = At(path, 0);
  const Vec3 right{start.direction.z, 0, -start.direction.x};
  const Vec3 eye = start.position - right * 0.6f + Vec3{0, 2.3f, 0};
  const float yaw = YawOfDirection(start.direction);
  float ahead = 10;
  for (int n = 0; n < content::traffic::kCarCount; ++n) {
    const bool oncoming = n % 2 == 1;
    const PathPoint p = At(path, ahead);
    const Vec3 side{p.direction.z, 0, -p.direction.x};
    const Vec3 at = p.position + (oncoming ? side * -3.5f : Vec3{0, 0, 0});
    const float carYaw = YawOfDirection(p.direction) + (oncoming ? 180.0f : 0.0f);
    const auto t = db.Load<engine::ObjectTemplate>(content::traffic::TemplatePath(n));
    engine::Object* o =
        t ? engine::Instantiate(*t, engine, at, engine::QuatFromEuler({0, carYaw, 0})) : nullptr;
    if (!o) return 1;
    Light(*o, night, brake, indicators);
    const auto& spec = content::traffic::Car(n);
    ahead += (spec.kind == content::traffic::CarKind::Lorry ? 16.0f : spec.length) / 2 + 7.0f;
  }
  content::ShotSun sun = Sun(night, yaw);
  sun.fog = true;
  sun.fogDensity = night ? 0.006f : 0.0025f;
  engine::ErrorList errors;
  const auto scene = engine::ObjectTemplate::Parse(
      Json{{"objects", {content::ShotSunObject(sun), Camera(eye, {5, yaw, 0}, 60)}}}, "shot",
      errors);
  for (const std::string& e : errors.errors()) std::cerr << "car-shot: " << e << "\n";
  if (!scene) return 1;
  engine::InstantiateScene(*scene, engine);
  return Render(engine, renderer, night, out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Kerbside traffic car screenshot"};
  std::string tree, out;
  int car = 0;
  bool all = false, night = false, brake = false, indicators = false;
  float yaw = 35, distance = 0, height = -1;
  std::string mapName;
  int route = 0, paint = -1;
  app.add_option("--tree", tree, "root of the asset tree")->required();
  app.add_option("--car", car, "car number 0..10");
  app.add_flag("--all", all, "every car side by side");
  app.add_option("--out", out, "PNG to write")->required();
  app.add_option("--yaw", yaw, "camera angle around the car, degrees (0: ahead of it)");
  app.add_option("--distance", distance, "camera distance, metres (0: to fit)");
  app.add_option("--height", height, "camera height, metres (default: a driver's eye)");
  app.add_flag("--night", night, "night lighting, headlights and tail lights on");
  app.add_flag("--brake", brake, "brake lights on");
  app.add_flag("--indicators", indicators, "indicators on");
  app.add_option("--paint", paint, "the AI car's body colour 0..9 (default: the template's)");
  app.add_option("--map", mapName, "a map's street (tutorial, map0 .. map12) instead of the plain");
  app.add_option("--route", route, "with --map: the route whose start the camera stands at");
  CLI11_PARSE(app, argc, argv);
  if (car < 0 || car >= content::traffic::kCarCount) {
    std::cerr << "car-shot: no car " << car << "\n";
    return 1;
  }

  engine::Log::SetLevel(engine::LogLevel::Warning);
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Engine engine;
  auto& db = engine.AddModule<engine::AssetDatabase>(tree);
  engine::Window* window = content::OpenShotWindow(engine, "car-shot");
  if (!window) return 1;
  engine::RenderOptions ro;
  ro.shadowDistance = 60;
  engine::RenderSystem& renderer = engine::AddRenderSystem(engine, window, ro);

  if (!mapName.empty())
    return Street(engine, renderer, db, mapName, route, night, brake, indicators, out);

  // The cars in a row across x, each facing +z; one car alone stands at the origin.
  float x = 0, span = 0, longest = 0;
  for (int n = all ? 0 : car; n <= (all ? content::traffic::kCarCount - 1 : car); ++n) {
    const content::traffic::CarSpec& spec = content::traffic::Car(n);
    const auto t = db.Load<engine::ObjectTemplate>(content::traffic::TemplatePath(n));
    if (!t) return 1;
    const float w = spec.width + 1.4f;
    engine::Object* o = engine::Instantiate(*t, engine, Vec3{x + w / 2, 0, 0});
    if (!o) return 1;
    Light(*o, night, brake, indicators);
    Paint(*o, paint);
    x += w;
    longest =
        std::max(longest, spec.kind == content::traffic::CarKind::Lorry ? 16.0f : spec.length);
  }
  span = x;
  for (auto* o : engine.FindObjectsOfType<game::AI_Car>())
    o->transform().Translate({-span / 2, 0, 0}, true);

  if (distance <= 0) distance = all ? span * 0.85f : std::max(6.5f, longest * 1.35f);
  if (height < 0) height = all ? distance * 0.3f : 2.6f;
  const float r = glm::radians(yaw);
  const Vec3 aim{0, all ? 0.5f : 0.9f, all ? 0.0f : (longest > 10 ? -4.0f : 0.0f)};
  const Vec3 eye = aim + Vec3{distance * std::sin(r), height, distance * std::cos(r)};
  const Vec3 d = aim - eye;
  const Vec3 euler{glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z))),
                   glm::degrees(std::atan2(d.x, d.z)), 0};
  engine::ErrorList errors;
  const auto scene = engine::ObjectTemplate::Parse(
      Plain(eye, euler, night, std::max(80.0f, 3 * distance)), "shot", errors);
  for (const std::string& e : errors.errors()) std::cerr << "car-shot: " << e << "\n";
  if (!scene) return 1;
  engine::InstantiateScene(*scene, engine);
  return Render(engine, renderer, night, out) ? 0 : 1;
}
