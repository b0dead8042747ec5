#include "city_block.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/light.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/render_settings.h"

namespace kbbench {

using namespace engine;

CityBlock BuildCityBlock(Engine& engine) {
  const Color palette[kMaterials] = {
      {0.93f, 0.91f, 0.86f}, {0.85f, 0.70f, 0.42f}, {0.70f, 0.33f, 0.27f}, {0.60f, 0.72f, 0.84f},
      {0.64f, 0.80f, 0.66f}, {0.75f, 0.75f, 0.76f}, {0.40f, 0.42f, 0.45f}, {0.90f, 0.82f, 0.70f}};
  std::vector<std::shared_ptr<Material>> mats;
  for (const Color& c : palette) {
    auto m = std::make_shared<Material>();
    m->color = c;
    mats.push_back(m);
  }
  auto box = Primitives::Box();
  for (int i = 0; i < kBoxes; ++i) {
    const int gx = i % 40, gz = i / 40;
    const float x = static_cast<float>(gx) * 8 + static_cast<float>(gx / 4) * 12 - 200;
    const float z = static_cast<float>(gz) * 8 + static_cast<float>(gz / 5) * 12;
    const float height = 6 + static_cast<float>((i * 37) % 7) * 3;
    Object& o = engine.CreateObject("Building");
    o.transform().SetPosition({x, height * 0.5f, z});
    o.transform().SetLocalScale({7, height, 7});
    o.AddComponent<MeshFilter>().SetMesh(box);
    auto& r = o.AddComponent<MeshRenderer>();
    r.isStatic = true;
    r.SetSharedMaterial(mats[static_cast<size_t>((i * 7) % kMaterials)]);
  }
  CityBlock out;
  Object& ground = engine.CreateObject("Ground");
  ground.AddComponent<MeshFilter>().SetMesh(Primitives::Plane({1200, 1200}));
  auto& g = ground.AddComponent<MeshRenderer>();
  g.isStatic = true;
  auto asphalt = std::make_shared<Material>();
  asphalt->color = {0.3f, 0.3f, 0.32f};
  g.SetSharedMaterial(asphalt);
  out.ground = &g;

  Object& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, 30, 0});
  Light& l = sun.AddComponent<Light>();
  l.type = LightType::Directional;
  l.intensity = 0.95f;
  l.color = {1, 0.96f, 0.88f};
  l.shadows = true;

  Object& cam = engine.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({-200 + 4 * 8 + 2, 2.5f, -10});
  cam.transform().SetEulerAngles({4, 8, 0});
  Camera& c = cam.AddComponent<Camera>();
  c.farClipPlane = 250;
  out.camera = &c;
  RenderSettings::SetAmbientLight({0.45f, 0.52f, 0.62f});
  RenderSettings::SetFog(true);
  RenderSettings::SetFogColor({0.8f, 0.753f, 0.702f});
  RenderSettings::SetFogDensity(0.006f);
  return out;
}

Window* OpenHiddenWindow(Engine& engine, std::string& why) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions wo;
  wo.hidden = true;
  wo.vsync = false;
  return AddWindow(engine, wo, why);
}

}  // namespace kbbench
