#include "content/pieces/sky_fx.h"

#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "game/names/layers.h"

namespace content::pieces {
namespace {

using engine::Json;

void WriteMaterialFile(ContentWriter& out, const std::string& path, const Json& m) {
  const std::string text = m.dump(1) + "\n";
  out.WriteBinary(path, ".mat", std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A particle system's data from one of the engine's presets, written through its
// reflection table, drawn with material.
Json ParticleData(void (*preset)(engine::ParticleSystem&), const std::string& material,
                  ContentWriter& out) {
  engine::Engine scratch;
  engine::Object& o = scratch.CreateObject("Particles");
  auto& ps = o.AddComponent<engine::ParticleSystem>();
  preset(ps);
  engine::ErrorList errors;
  Json data = engine::WriteTemplate(o, errors);
  for (const std::string& e : errors.errors()) out.AddError("particles: " + e);
  Json c = data["components"][0];
  c["materials"] = {material};
  return c;
}

// The road made wet: a plane at the road under the bus (the effect follows it) whose
// reflection of the street goes to every surface that shows one (the asphalt), so that at
// night the lamps, lit windows and lamps of the traffic shine in the road. The plane itself
// draws nothing (a mesh of four corners and no triangles); it only tells the reflection
// where the road lies and when it is in view. On the layer that reflections never show, so
// no reflection sees it.
Json WetRoad(ContentWriter& out, MaterialLibrary& mats) {
  constexpr float kReach = 90;  // metres round the bus
  const Json mesh = {
      {"format", "kerbside-mesh"},
      {"version", 1},
      {"positions",
       {-kReach, 0, -kReach, kReach, 0, -kReach, kReach, 0, kReach, -kReach, 0, kReach}},
      {"submeshes", Json::array({Json::array()})}};
  const std::string text = mesh.dump() + "\n";
  out.WriteBinary(kWetRoadMesh, ".mesh", std::vector<std::uint8_t>(text.begin(), text.end()));
  namespace layers = game::layers;
  const int shown = (1 << layers::kTrees) | (1 << layers::kTallFurniture) |
                    (1 << layers::kBuildings) | (1 << layers::kTraffic) | (1 << layers::kTrains) |
                    (1 << layers::kRemoteBus);
  return {{"name", "WetRoad"},
          {"layer", layers::kReflecting},
          {"components",
           {{{"type", "MeshFilter"}, {"mesh", kWetRoadMesh}},
            {{"type", "MeshRenderer"},
             {"materials",
              {mats.Use("fx_wet_road", MaterialSpec{"planar_reflective", engine::Color::White(), "",
                                                    1, 0, engine::Color{0, 0, 0, 0}})
                   .material}},
             {"castShadows", false},
             {"receiveShadows", false}},
            {{"type", "MirrorReflection"},
             {"m_TextureSize", 256},
             {"m_ReflectLayers", shown},
             {"m_MaxDistance", 150},
             {"m_HandOverGlobally", true}}}}};
}

}  // namespace

void WriteSkies(BuildContext& ctx) {
  // The sky shader's gradient: the sky faces of the tree are cube faces, which it cannot
  // sample (it takes a panorama), so each sky is a gradient in the faces' colours.
  WriteMaterialFile(ctx.out, kSkyPaths[0],
                    {{"shader", "sky"},
                     {"properties",
                      {{"_TopColor", {0.27, 0.5, 0.85, 1}},
                       {"_HorizonColor", {0.76, 0.85, 0.93, 1}},
                       {"_GroundColor", {0.42, 0.41, 0.38, 1}},
                       {"_SunSize", 0.045}}}});
  WriteMaterialFile(ctx.out, kSkyPaths[1],
                    {{"shader", "sky"},
                     {"properties",
                      {{"_TopColor", {0.5, 0.52, 0.55, 1}},
                       {"_HorizonColor", {0.7, 0.71, 0.72, 1}},
                       {"_GroundColor", {0.36, 0.36, 0.36, 1}},
                       {"_SunSize", 0}}}});
  WriteMaterialFile(ctx.out, kSkyPaths[2],
                    {{"shader", "sky"},
                     {"properties",
                      {{"_TopColor", {0.015, 0.025, 0.08, 1}},
                       {"_HorizonColor", {0.07, 0.09, 0.18, 1}},
                       {"_GroundColor", {0.03, 0.03, 0.04, 1}},
                       {"_SunSize", 0}}}});
}

void WriteWeatherEffects(BuildContext& ctx) {
  ContentWriter& out = ctx.out;
  const Surface rain = ctx.mats.Use(
      "fx_rain", MaterialSpec{"particles", engine::Color{0.8f, 0.85f, 0.92f, 0.6f},
                              "Textures/rain_drop", 1, 0.15f, engine::Color{0, 0, 0, 0}});
  const Surface snow = ctx.mats.Use(
      "fx_snow", MaterialSpec{"particles", engine::Color::White(), "Textures/snow_flake", 1, 0.15f,
                              engine::Color{0, 0, 0, 0}});
  const Surface glass = ctx.mats.Use(
      "fx_rain_glass", MaterialSpec{"transparent", engine::Color{1, 1, 1, 0.55f},
                                    "Textures/rain_glass", 1, 0.9f, engine::Color{0, 0, 0, 0}});

  // The emitter box hangs above the bus; drops fall from it to the road around the bus.
  auto fall = [&](const char* name, void (*preset)(engine::ParticleSystem&),
                  const std::string& material, double height) {
    return Json{{"name", name},
                {"children",
                 {{{"name", "Particles"},
                   {"position", {0, height, 4}},
                   {"components", {ParticleData(preset, material, out)}}}}}};
  };
  Json fx_rain = fall("FX_Rain", engine::ParticlePresets::Rain, rain.material, 17);
  fx_rain["children"].push_back(WetRoad(out, ctx.mats));
  WriteChecked(out, kEffectPaths[0], fx_rain);
  WriteChecked(out, kEffectPaths[1],
               fall("FX_Snow", engine::ParticlePresets::Snow, snow.material, 12));

  // Rain on the windscreen: a streaked pane in front of the driver's eye point and a few
  // drops running down it, all in the bus's own frame.
  Json drips = ParticleData(engine::ParticlePresets::Rain, rain.material, out);
  drips["simulationSpace"] = "Local";
  drips["shape"] = "Box";
  drips["boxSize"] = {2.2, 0.05, 0.05};
  drips["startVelocity"] = {0, -0.6, 0};
  drips["velocityJitter"] = 0.1;
  drips["startLifetime"] = 2.0;
  drips["lifetimeVariation"] = 0.5;
  drips["startSize"] = 0.02;
  drips["rateOverTime"] = 12;
  drips["maxParticles"] = 60;
  const Json interior = {
      {"name", "Int_Rain"},
      {"children",
       {{{"name", "Glass"},
         {"scale", {2.3, 1.3, 1}},
         {"components",
          {{{"type", "MeshFilter"}, {"mesh", "builtin:quad"}},
           {{"type", "MeshRenderer"},
            {"materials", {glass.material}},
            {"castShadows", false},
            {"receiveShadows", false}}}}},
        {{"name", "Drips"}, {"position", {0, 0.6, -0.01}}, {"components", {drips}}}}}};
  WriteChecked(out, kEffectPaths[2], interior);
}

}  // namespace content::pieces
