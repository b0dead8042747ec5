#include "content/maps/map_materials.h"

namespace content::maps {
namespace {

using engine::Json;

struct MaterialSpec {
  const char* path;
  Json data;
};

std::vector<MaterialSpec> Specs() {
  // Road and ground meshes carry world-space texture coordinates (metres over the tile
  // size), so the tiling stays 1.
  const Json st = {{"_MainTex_ST", {1, 1, 0, 0}}};
  std::vector<MaterialSpec> specs;
  for (int i = 0; i < 2; ++i) {
    // The road shows the city mirrored in it while a wet road's reflection is rendered (in
    // rain), and nothing more when dry.
    specs.push_back(
        {kAsphaltMaterials[i],
         {{"shader", "planar_reflective"},
          {"color", {0.62, 0.62, 0.64, 1}},
          {"mainTexture", kAsphaltTextures[i]},
          {"properties",
           {{"_MainTex_ST", {1, 1, 0, 0}}, {"_Glossiness", 0.15}, {"_Reflectivity", 0.8}}}}});
    // The ground: the map's grass, with patches of the other one (layer 1).
    specs.push_back(
        {kGrassMaterials[i],
         {{"shader", "terrain"},
          {"color", {0.62, 0.78, 0.5, 1}},
          {"mainTexture", kGrassTextures[i]},
          {"properties",
           {{"_MainTex_ST", {1, 1, 0, 0}}, {"_Splat1", {{"texture", kGrassTextures[1 - i]}}}}}}});
  }
  specs.push_back({kPavement,
                   {{"shader", "standard"},
                    {"color", {0.86, 0.84, 0.8, 1}},
                    {"mainTexture", "Textures/pavement"},
                    {"properties", st}}});
  specs.push_back({kKerb,
                   {{"shader", "standard"},
                    {"color", {0.9, 0.9, 0.88, 1}},
                    {"mainTexture", "Textures/kerb"},
                    {"properties", st}}});
  specs.push_back({kMarkings,
                   {{"shader", "standard"},
                    {"color", {0.95, 0.95, 0.92, 1}},
                    {"mainTexture", "Textures/road_markings"},
                    {"properties", st}}});
  specs.push_back({kWater,
                   {{"shader", "standard"},
                    {"color", {0.16, 0.3, 0.42, 1}},
                    {"properties", {{"_Glossiness", 0.9}}}}});
  specs.push_back({kBallast, {{"shader", "standard"}, {"color", {0.42, 0.39, 0.36, 1}}}});
  specs.push_back({kRail,
                   {{"shader", "standard"},
                    {"color", {0.5, 0.5, 0.52, 1}},
                    {"properties", {{"_Glossiness", 0.6}}}}});
  specs.push_back({kPole, {{"shader", "standard"}, {"color", {0.18, 0.19, 0.2, 1}}}});
  specs.push_back({kLampRed,
                   {{"shader", "standard"},
                    {"color", {1, 0.15, 0.1, 1}},
                    {"properties", {{"_EmissionColor", {1, 0.12, 0.08, 1}}}}}});
  specs.push_back({kLampYellow,
                   {{"shader", "standard"},
                    {"color", {1, 0.75, 0.1, 1}},
                    {"properties", {{"_EmissionColor", {1, 0.7, 0.08, 1}}}}}});
  specs.push_back({kLampGreen,
                   {{"shader", "standard"},
                    {"color", {0.15, 1, 0.35, 1}},
                    {"properties", {{"_EmissionColor", {0.1, 1, 0.3, 1}}}}}});
  specs.push_back({kLampRedOff, {{"shader", "standard"}, {"color", {0.25, 0.05, 0.04, 1}}}});
  specs.push_back({kLampYellowOff, {{"shader", "standard"}, {"color", {0.25, 0.19, 0.04, 1}}}});
  specs.push_back({kLampGreenOff, {{"shader", "standard"}, {"color", {0.04, 0.25, 0.09, 1}}}});
  specs.push_back({kBarrier, {{"shader", "standard"}, {"color", {0.9, 0.15, 0.12, 1}}}});
  specs.push_back({kBarrierWhite, {{"shader", "standard"}, {"color", {0.94, 0.94, 0.92, 1}}}});
  specs.push_back({kTrain,
                   {{"shader", "standard"},
                    {"color", {0.2, 0.38, 0.62, 1}},
                    {"properties", {{"_Glossiness", 0.5}}}}});
  specs.push_back({kTrainCarriage,
                   {{"shader", "standard"},
                    {"color", {0.82, 0.8, 0.74, 1}},
                    {"properties", {{"_Glossiness", 0.4}}}}});
  specs.push_back({kTrainNose, {{"shader", "standard"}, {"color", {0.95, 0.78, 0.12, 1}}}});
  specs.push_back({kTrainWindow,
                   {{"shader", "standard"},
                    {"color", {0.08, 0.1, 0.13, 1}},
                    {"properties", {{"_Glossiness", 0.9}}}}});
  specs.push_back({kTrainRoof, {{"shader", "standard"}, {"color", {0.45, 0.46, 0.48, 1}}}});
  specs.push_back({kTrainUnder, {{"shader", "standard"}, {"color", {0.1, 0.1, 0.11, 1}}}});
  return specs;
}

}  // namespace

void WriteMapMaterials(ContentWriter& out) {
  for (const MaterialSpec& m : Specs()) {
    const std::string text = m.data.dump(1) + "\n";
    out.WriteBinary(m.path, ".mat", std::vector<std::uint8_t>(text.begin(), text.end()));
  }
}

std::vector<std::string> MapMaterialPaths() {
  std::vector<std::string> paths;
  for (const MaterialSpec& m : Specs()) paths.push_back(m.path);
  return paths;
}

}  // namespace content::maps
