// kerbside-bus-shot: renders buses offscreen to a PNG, to look at the fleet while working on
// it. The tree must hold the buses and their media (a built asset tree does).
//
//   kerbside-bus-shot --tree build/assets --bus 5 --out /tmp/bus5.png [--garage] [--inside]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "content/buses/buses_writer.h"
#include "content/shot_scene.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/rendering.h"
#include "engine/render/window.h"

namespace {

using engine::Json;

Json Scene(const engine::Vec3& eye, const engine::Vec3& euler) {
  content::ShotSun sun;
  sun.skybox = "Skyboxes/sky_day/sky_day";
  content::ShotCamera camera;
  camera.position = eye;
  camera.rotation = euler;
  camera.fieldOfView = 50;
  camera.nearClip = 0.05f;
  camera.farClip = 500;
  return {{"objects",
           {content::ShotSunObject(sun),
            {{"name", "Ground"},
             {"scale", {80, 1, 80}},
             {"components",
              {{{"type", "MeshFilter"}, {"mesh", "builtin:plane"}},
               {{"type", "MeshRenderer"}, {"materials", {"Materials/pieces/bus_floor"}}}}}},
            content::ShotCameraObject(camera)}}};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Kerbside bus screenshot"};
  std::string tree, out;
  int bus = 0;
  bool garage = false, inside = false;
  float yaw = 35, distance = 22;
  app.add_option("--tree", tree, "root of the asset tree")->required();
  app.add_option("--bus", bus, "bus number 0..19");
  app.add_option("--out", out, "PNG to write")->required();
  app.add_option("--yaw", yaw, "camera angle around the bus, degrees (0: ahead of it)");
  app.add_option("--distance", distance, "camera distance from the bus, metres");
  app.add_flag("--garage", garage, "the garage's display copy");
  app.add_flag("--inside", inside, "from the driver's seat");
  CLI11_PARSE(app, argc, argv);

  engine::Log::SetLevel(engine::LogLevel::Warning);
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Engine engine;
  auto& db = engine.AddModule<engine::AssetDatabase>(tree);
  engine::Window* window = content::OpenShotWindow(engine, "bus-shot");
  if (!window) return 1;
  engine::RenderSystem& renderer = engine::AddRenderSystem(engine, window, {});
  const std::string path =
      garage ? content::buses::GaragePath(bus) : content::buses::DrivenPath(bus);
  auto t = db.Load<engine::ObjectTemplate>(path);
  if (!t) return 1;
  engine::Object* o = engine::Instantiate(*t, engine);
  if (inside) {
    // What the interior view does: interior and cab shown, body and driver hidden.
    const std::string front = bus == 5 || bus == 13 ? "Front/" : "";
    for (const char* part : {"Interior", "Body", "Driver"})
      if (engine::Transform* t = o->transform().Find(front + part))
        t->object().SetActive(std::string(part) == "Interior");
  }
  const float r = glm::radians(yaw);
  engine::Vec3 eye{distance * std::sin(r), 2 + 4 * distance / 22, distance * std::cos(r)};
  engine::Vec3 euler{12 * std::min(1.0f, distance / 22), yaw + 180, 0};
  if (inside) {
    eye = {-0.62f, 1.95f, 4.7f - (bus == 0 ? 1.7f : 0)};
    euler = {8, 0, 0};
  }
  engine::ErrorList errors;
  const auto scene = engine::ObjectTemplate::Parse(Scene(eye, euler), "shot", errors);
  for (const std::string& e : errors.errors()) std::cerr << "bus-shot: " << e << "\n";
  if (!scene) return 1;
  engine::InstantiateScene(*scene, engine);
  for (int i = 0; i < 4; ++i) engine.Tick(1.0 / 30.0);
  std::string why;
  if (!renderer.SaveLastFrame(out, why)) {
    std::cerr << "bus-shot: " << why << "\n";
    return 1;
  }
  return 0;
}
