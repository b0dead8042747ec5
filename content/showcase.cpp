#include "content/showcase.h"

#include <string>

#include "content/shot_scene.h"

namespace content {
namespace {

using engine::Json;

void WriteMaterial(ContentWriter& out, const std::string& path, const Json& m) {
  const std::string text = m.dump(1) + "\n";
  out.WriteBinary(path, ".mat", std::vector<std::uint8_t>(text.begin(), text.end()));
}

Json Box(const std::string& name, const Json& pos, const Json& scale, const std::string& material,
         bool isStatic = true) {
  return {{"name", name},
          {"position", pos},
          {"scale", scale},
          {"components",
           {{{"type", "MeshFilter"}, {"mesh", "builtin:box"}},
            {{"type", "MeshRenderer"}, {"materials", {material}}, {"isStatic", isStatic}}}}};
}

}  // namespace

std::vector<Json> ShowcaseObjects(ContentWriter& out) {
  WriteMaterial(out, "Materials/Showcase/sky",
                {{"shader", "sky"},
                 {"properties",
                  {{"_TopColor", {0.32, 0.55, 0.86, 1}},
                   {"_HorizonColor", {0.78, 0.86, 0.93, 1}},
                   {"_GroundColor", {0.45, 0.47, 0.45, 1}}}}});
  WriteMaterial(out, "Materials/Showcase/asphalt",
                {{"shader", "standard"},
                 {"color", {0.55, 0.55, 0.57, 1}},
                 {"mainTexture", "Textures/asphalt"},
                 {"properties", {{"_MainTex_ST", {30, 2, 0, 0}}}}});
  WriteMaterial(out, "Materials/Showcase/pavement",
                {{"shader", "standard"},
                 {"color", {0.85, 0.82, 0.78, 1}},
                 {"mainTexture", "Textures/pavement"},
                 {"properties", {{"_MainTex_ST", {40, 1, 0, 0}}}}});
  WriteMaterial(out, "Materials/Showcase/grass",
                {{"shader", "standard"},
                 {"color", {0.55, 0.75, 0.4, 1}},
                 {"mainTexture", "Textures/grass"},
                 {"properties", {{"_MainTex_ST", {40, 40, 0, 0}}}}});
  const char* facades[] = {"plaster", "ochre", "brick", "pastel_blue", "pastel_green"};
  for (const char* f : facades)
    WriteMaterial(out, std::string("Materials/Showcase/facade_") + f,
                  {{"shader", "standard"},
                   {"mainTexture", std::string("Textures/facade_") + f},
                   {"properties", {{"_MainTex_ST", {1, 1, 0, 0}}}}});
  WriteMaterial(out, "Materials/Showcase/bus",
                {{"shader", "standard"},
                 {"color", {0.95, 0.72, 0.12, 1}},
                 {"properties", {{"_Glossiness", 0.6}}}});

  std::vector<Json> objects;
  content::ShotSun sun;
  sun.rotation = {45, -35, 0};
  sun.ambient = {0.52f, 0.6f, 0.72f, 1};
  sun.fog = true;
  sun.fogColor = {0.78f, 0.86f, 0.93f, 1};
  sun.fogDensity = 0.006f;
  sun.skybox = "Materials/Showcase/sky";
  objects.push_back(content::ShotSunObject(sun));
  content::ShotCamera camera;
  camera.position = {-1.8f, 2.3f, -14};
  camera.rotation = {6, 8, 0};
  objects.push_back(content::ShotCameraObject(camera));
  Json street = {{"name", "Street"}, {"children", Json::array()}};
  auto& kids = street["children"];
  kids.push_back(Box("Road", {0, -0.05, 60}, {7, 0.1, 240}, "Materials/Showcase/asphalt"));
  for (int side : {-1, 1}) {
    const std::string s = side < 0 ? "L" : "R";
    kids.push_back(
        Box("Pavement" + s, {side * 5.0, 0.0, 60}, {3, 0.3, 240}, "Materials/Showcase/pavement"));
    kids.push_back(
        Box("Grass" + s, {side * 60.0, -0.06, 60}, {100, 0.1, 240}, "Materials/Showcase/grass"));
    for (int i = 0; i < 10; ++i) {
      const double height = 9 + ((i * 7 + (side > 0 ? 3 : 0)) % 4) * 3;
      const double width = 10 + (i % 3) * 2;
      kids.push_back(
          Box("Building" + s + std::to_string(i), {side * (6.5 + 6), height / 2, 4 + i * 14.0},
              {12, height, width},
              std::string("Materials/Showcase/facade_") + facades[(i + (side > 0 ? 2 : 0)) % 5]));
    }
  }
  kids.push_back(Box("Bus", {1.75, 1.55, 8}, {2.55, 3.1, 12}, "Materials/Showcase/bus", false));
  objects.push_back(std::move(street));
  return objects;
}

}  // namespace content
