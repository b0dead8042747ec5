// kerbside-shot: renders one generated map offscreen to a PNG, from a bus driver's seat at a
// route's start, by day or by night. Used for the documentation screenshots.
//
//   kerbside-shot --tree <asset root> [--write] --map map0 --out docs/screenshots/map0_day.png
//
// --write first writes the textures, piece templates and maps into the tree. Placeholders
// below each FastLoader group are swapped for their "Prefabs/" templates the way the game's
// loader does it: at the placeholder's world pose, same parent, local scale and name.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "content/city/city.h"
#include "content/content_writer.h"
#include "content/maps/maps.h"
#include "content/maps/placeholders.h"
#include "content/media/media.h"
#include "content/pieces/pieces_writer.h"
#include "content/pieces/sky_fx.h"
#include "content/shot_scene.h"
#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_settings.h"
#include "engine/render/rendering.h"
#include "game/gameplay/fast_loader.h"

namespace {

using engine::Json;

bool WriteTree(const std::string& root, std::uint64_t seed) {
  content::ContentWriter out(root);
  for (const auto& f : content::media::GenerateTextures(seed))
    out.WriteBinary(f.path, f.extension, f.bytes);
  content::WritePieces(out, seed);
  content::WriteMaps(out, seed);
  for (const std::string& e : out.errors()) std::cerr << "shot: " << e << "\n";
  return out.errors().empty();
}

Json Lighting(bool night, const engine::Vec3& eye, float yaw) {
  content::ShotSun sun;
  sun.rotation = night ? engine::Vec3{30, yaw + 60, 0} : engine::Vec3{42, yaw - 40, 0};
  if (night) {
    sun.color = {0.55f, 0.62f, 0.85f, 1};
    sun.intensity = 0.12f;
    sun.ambient = {0.1f, 0.12f, 0.24f, 1};
    sun.fogColor = {0.05f, 0.06f, 0.12f, 1};
  }
  sun.fog = true;
  sun.fogDensity = night ? 0.006f : 0.0025f;
  sun.skybox = night ? content::pieces::kSkyPaths[2] : content::pieces::kSkyPaths[0];
  content::ShotCamera camera;
  camera.position = eye;
  camera.rotation = {5, yaw, 0};
  camera.farClip = 900;
  return {{"objects", {content::ShotSunObject(sun), content::ShotCameraObject(camera)}}};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Kerbside map screenshot: renders a generated map offscreen to a PNG"};
  std::string tree, map_name = "map0", out;
  bool write = false, night = false;
  std::uint64_t seed = 1;
  int route = 0;
  float ahead = 0;
  app.add_option("--tree", tree, "root of the asset tree")->required();
  app.add_flag("--write", write, "write textures, pieces and maps into the tree first");
  app.add_option("--map", map_name, "map name (tutorial, map0 .. map12)");
  app.add_option("--out", out, "PNG to write")->required();
  app.add_flag("--night", night, "night lighting");
  app.add_option("--seed", seed, "seed of the generated content");
  app.add_option("--route", route, "route whose spawn point the camera stands at");
  app.add_option("--ahead", ahead, "metres along the route path from its spawn point");
  CLI11_PARSE(app, argc, argv);

  engine::Log::SetLevel(engine::LogLevel::Warning);
  if (write && !WriteTree(tree, seed)) return 1;

  city::MapData map;
  for (const int n : city::MapNumbers())
    if ((n == city::kTutorial ? std::string("tutorial") : "map" + std::to_string(n)) == map_name)
      map = city::GenerateMap(n, seed);
  if (map.routes.empty()) {
    std::cerr << "shot: no map named " << map_name << " with a route\n";
    return 1;
  }
  const city::RouteData& r = map.routes[static_cast<size_t>(route) % map.routes.size()];
  // The driver's eye: 2.3 m over the lane, a little left of the lane centre, looking along the
  // route path from `ahead` metres on.
  size_t at = 0;
  while (at + 2 < r.path.points.size() && r.path.s[at] < ahead) ++at;
  const city::Vec3 p0 = r.path.points.empty() ? r.spawn.pos : r.path.points[at];
  const city::Vec3 p1 =
      r.path.points.size() > at + 1 ? r.path.points[at + 1] : p0 + city::Forward(r.spawn.yaw);
  const float yaw = city::YawOf(city::Dir2D(p0, p1));
  const city::Vec3 eye = p0 - city::RightOf(city::Forward(yaw)) * 0.6f + city::Vec3{0, 2.3f, 0};

  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Engine engine;
  engine.AddModule<engine::AssetDatabase>(tree);
  engine::Window* window = content::OpenShotWindow(engine, "shot");
  if (!window) return 1;
  engine::RenderOptions ro;
  ro.shadowDistance = 90;
  engine::RenderSystem& renderer = engine::AddRenderSystem(engine, window, ro);

  engine::Object* root = content::LoadMapWithPieces(engine, map.number);
  if (!root) return 1;
  engine::ErrorList errors;
  const auto scene = engine::ObjectTemplate::Parse(Lighting(night, eye, yaw), "shot", errors);
  for (const std::string& e : errors.errors()) std::cerr << "shot: " << e << "\n";
  if (!scene) return 1;
  engine::InstantiateScene(*scene, engine);
  engine::Shader::SetGlobalFloat("_NightLights", night ? 1.0f : 0.0f);

  for (int i = 0; i < 4; ++i) engine.Tick(1.0 / 30.0);
  std::string why;
  if (!renderer.SaveLastFrame(out, why)) {
    std::cerr << "shot: " << why << "\n";
    return 1;
  }
  std::cout << "shot: " << map.name << " -> " << out << "\n";
  return 0;
}
