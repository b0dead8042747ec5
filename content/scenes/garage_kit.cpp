/*
 * Turns surface descriptions and filled mesh builders into material and mesh assets, plus the JSON
 * that refers to them by path. Paint, Textured and Glow pass a description to WriteMaterial and
 * return a Surface carrying the material's path, which callers hand to a MeshBuilder with each
 * shape. Mesh then serialises the builder, so all geometry must be added before it is called.
 * Written material names are remembered per kit, so builders sharing materials should share one
 * kit.
 */
#include "content/scenes/garage_kit.h"

#include <cmath>

#include "engine/render/mesh_file.h"

namespace content::scenes::garage {

// Keeps four decimals, working in double so that 0.15f, stored as roughly 0.150000006, comes out
// as 0.15.
double R(float v) {
  return std::round(static_cast<double>(v) * 10000.0) / 10000.0;
}
Json V(const Vec3& v) {
  return {R(v.x), R(v.y), R(v.z)};
}
Json C(const engine::Color& c) {
  return {R(c.r), R(c.g), R(c.b), R(c.a)};
}

void GarageKit::WriteMaterial(const std::string& name, const Json& material) {
  if (!written_.insert(name).second) return;  // the first use of a name decides it
  const std::string text = material.dump(1) + "\n";
  out_.WriteBinary("Materials/Garage/" + name, ".mat",
                   std::vector<std::uint8_t>(text.begin(), text.end()));
}

Surface GarageKit::Paint(const std::string& name, const engine::Color& colour, float gloss) {
  WriteMaterial(
      name,
      {{"shader", "standard"}, {"color", C(colour)}, {"properties", {{"_Glossiness", R(gloss)}}}});
  return {"Materials/Garage/" + name, 1};
}

Surface GarageKit::Textured(const std::string& name, const std::string& texture,
                            const engine::Color& tint, float tile, float gloss) {
  // The repeat size travels in the Surface, so _MainTex_ST stays at scale 1; scaling here too
  // would tile twice.
  WriteMaterial(name, {{"shader", "standard"},
                       {"color", C(tint)},
                       {"mainTexture", texture},
                       {"properties", {{"_Glossiness", R(gloss)}, {"_MainTex_ST", {1, 1, 0, 0}}}}});
  return {"Materials/Garage/" + name, tile};
}

Surface GarageKit::Glow(const std::string& name, const engine::Color& colour, float strength) {
  // Not clamped: colour 1, 0.88, 0.68 at strength 1.6 emits 1.6, 1.408, 1.088.
  const engine::Color e{colour.r * strength, colour.g * strength, colour.b * strength, 1};
  WriteMaterial(name, {{"shader", "standard"},
                       {"color", C(colour)},
                       {"properties", {{"_Glossiness", 0.0}, {"_EmissionColor", C(e)}}}});
  return {"Materials/Garage/" + name, 1};
}

// Unlike materials, meshes are written on every call, so each needs its own name.
std::vector<Json> GarageKit::Mesh(const std::string& name, const MeshBuilder& builder,
                                  bool isStatic, bool castShadows) {
  const std::string path = "Meshes/Garage/" + name;
  const std::string text = engine::MeshToJson(*builder.Build(name)).dump() + "\n";
  out_.WriteBinary(path, ".mesh", std::vector<std::uint8_t>(text.begin(), text.end()));
  Json renderer = {
      {"type", "MeshRenderer"}, {"materials", builder.materials()}, {"isStatic", isStatic}};
  if (!castShadows) renderer["castShadows"] = false;
  return {{{"type", "MeshFilter"}, {"mesh", path}}, std::move(renderer)};
}

Json GarageKit::MeshObject(const std::string& name, const std::string& mesh,
                           const MeshBuilder& builder, bool isStatic, bool castShadows) {
  return {{"name", name}, {"components", Mesh(mesh, builder, isStatic, castShadows)}};
}

}  // namespace content::scenes::garage
