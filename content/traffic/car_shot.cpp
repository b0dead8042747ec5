// kerbside-car-shot: renders traffic cars offscreen to a PNG, to look at them while working on
// them. The tree must hold the cars and the textures they name (a built asset tree does).
//
//   kerbside-car-shot --tree build/release/assets --car 3 --out /tmp/taxi.png [--night]
//   kerbside-car-shot --tree build/release/assets --all --out /tmp/traffic.png
//
// By night the headlights and tail lights are on; --brake and --indicators light those too.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "content/pieces/sky_fx.h"
#include "content/shot_scene.h"
#include "content/traffic/traffic_catalog.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_settings.h"
#include "engine/render/rendering.h"
#include "engine/render/window.h"
#include "game/traffic/ai_car.h"

namespace {

using engine::Json;
using engine::Vec3;

Json Scene(const Vec3& eye, const Vec3& euler, bool night, float groundSize) {
  content::ShotSun sun;
  sun.skybox = night ? content::pieces::kSkyPaths[2] : content::pieces::kSkyPaths[0];
  if (night) {
    sun.color = {0.55f, 0.62f, 0.85f, 1};
    sun.intensity = 0.12f;
    sun.ambient = {0.1f, 0.12f, 0.24f, 1};
  }
  content::ShotCamera camera;
  camera.position = eye;
  camera.rotation = euler;
  camera.fieldOfView = 40;
  camera.nearClip = 0.1f;
  camera.farClip = 500;
  return {{"objects",
           {content::ShotSunObject(sun),
            {{"name", "Ground"},
             {"scale", {groundSize, 1, groundSize}},
             {"components",
              {{{"type", "MeshFilter"}, {"mesh", "builtin:plane"}},
               {{"type", "MeshRenderer"}, {"materials", {"Materials/Maps/asphalt0"}}}}}},
            content::ShotCameraObject(camera)}}};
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

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Kerbside traffic car screenshot"};
  std::string tree, out;
  int car = 0;
  bool all = false, night = false, brake = false, indicators = false;
  float yaw = 35, distance = 0, height = -1;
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
      Scene(eye, euler, night, std::max(80.0f, 3 * distance)), "shot", errors);
  for (const std::string& e : errors.errors()) std::cerr << "car-shot: " << e << "\n";
  if (!scene) return 1;
  engine::InstantiateScene(*scene, engine);
  engine::Shader::SetGlobalFloat("_NightLights", night ? 1.0f : 0.0f);
  for (int i = 0; i < 4; ++i) engine.Tick(1.0 / 30.0);
  std::string why;
  if (!renderer.SaveLastFrame(out, why)) {
    std::cerr << "car-shot: " << why << "\n";
    return 1;
  }
  return 0;
}
