#include "content/buses/bus_kit.h"

#include <cmath>

#include "engine/render/mesh_file.h"

namespace content::buses {
namespace {

using engine::Color;
using pieces::MaterialSpec;

constexpr Color kNone{0, 0, 0, 0};

struct Shared {
  const char* name;
  MaterialSpec spec;
};

// The materials every bus shares, by short name (written as "bus_" + name).
const std::vector<Shared>& SharedMaterials() {
  static const std::vector<Shared> table = {
      {"glass", {"standard", {0.1f, 0.14f, 0.18f, 1}, "", 1, 0.92f, kNone}},
      {"trim", {"standard", {0.07f, 0.07f, 0.08f, 1}, "", 1, 0.3f, kNone}},
      {"rubber", {"standard", {0.06f, 0.06f, 0.06f, 1}, "", 1, 0.1f, kNone}},
      {"hub", {"standard", {0.72f, 0.73f, 0.75f, 1}, "", 1, 0.7f, kNone}},
      {"chrome", {"standard", {0.85f, 0.86f, 0.88f, 1}, "", 1, 0.9f, kNone}},
      {"display", {"standard", {1, 0.62f, 0.1f, 1}, "", 1, 0.3f, {1.4f, 0.85f, 0.12f, 1}}},
      {"display_back", {"standard", {0.04f, 0.04f, 0.04f, 1}, "", 1, 0.5f, kNone}},
      {"floor", {"standard", {0.3f, 0.31f, 0.33f, 1}, "", 1, 0.2f, kNone}},
      {"panel", {"standard", {0.82f, 0.83f, 0.84f, 1}, "", 1, 0.25f, kNone}},
      {"ceiling", {"standard", {0.92f, 0.92f, 0.9f, 1}, "", 1, 0.2f, kNone}},
      {"seat", {"standard", {0.18f, 0.27f, 0.55f, 1}, "", 1, 0.1f, kNone}},
      {"seat_frame", {"standard", {0.5f, 0.52f, 0.55f, 1}, "", 1, 0.6f, kNone}},
      {"dash", {"standard", {0.12f, 0.12f, 0.13f, 1}, "", 1, 0.35f, kNone}},
      {"dial", {"standard", {0.9f, 0.92f, 0.95f, 1}, "", 1, 0.3f, {0.25f, 0.3f, 0.35f, 1}}},
      {"needle", {"standard", {0.95f, 0.3f, 0.1f, 1}, "", 1, 0.3f, {0.6f, 0.15f, 0.05f, 1}}},
      {"pole", {"standard", {0.95f, 0.78f, 0.1f, 1}, "", 1, 0.6f, kNone}},
      {"windscreen", {"transparent", {0.7f, 0.8f, 0.85f, 0.12f}, "", 1, 0.95f, kNone}},
      {"mirror", {"unlit", Color::White(), "Skyboxes/sky_day/sky_day_pz", 1, 0.9f, kNone}},
      {"mirror_live", {"mirror", {0.9f, 0.92f, 0.95f, 1}, "", 1, 0.9f, kNone}},
      {"bellows", {"standard", {0.1f, 0.1f, 0.11f, 1}, "", 1, 0.15f, kNone}},
      {"battery", {"standard", {0.85f, 0.86f, 0.88f, 1}, "", 1, 0.5f, kNone}},
      {"lamp_head_off", {"standard", {0.78f, 0.8f, 0.82f, 1}, "", 1, 0.9f, kNone}},
      {"lamp_head_on", {"standard", {1, 0.98f, 0.9f, 1}, "", 1, 0.9f, {2.5f, 2.4f, 2.1f, 1}}},
      {"lamp_brake_off", {"standard", {0.4f, 0.05f, 0.05f, 1}, "", 1, 0.8f, kNone}},
      {"lamp_brake_on", {"standard", {1, 0.1f, 0.08f, 1}, "", 1, 0.8f, {2.2f, 0.15f, 0.1f, 1}}},
      {"lamp_ind_off", {"standard", {0.5f, 0.3f, 0.05f, 1}, "", 1, 0.8f, kNone}},
      {"lamp_ind_on", {"standard", {1, 0.6f, 0.05f, 1}, "", 1, 0.8f, {2.2f, 1.2f, 0.1f, 1}}},
      {"lamp_rev_off", {"standard", {0.7f, 0.7f, 0.72f, 1}, "", 1, 0.8f, kNone}},
      {"lamp_rev_on", {"standard", {1, 1, 1, 1}, "", 1, 0.8f, {2, 2, 2, 1}}},
      {"headlight_pool", {"standard", {1, 0.93f, 0.78f, 1}, "", 1, 0.15f, kNone}},
      {"smoke", {"particles", {0.35f, 0.35f, 0.36f, 0.5f}, "Textures/smoke", 1, 0.15f, kNone}},
      {"sparks", {"particles_additive", {1, 0.75f, 0.3f, 1}, "", 1, 0.15f, kNone}},
  };
  return table;
}

}  // namespace

const std::vector<Json>& BusKit::Mesh(const std::string& name,
                                      const std::function<void(MeshBuilder&)>& build) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  MeshBuilder b;
  build(b);
  const std::string path = "Meshes/buses/" + name;
  const std::string text = engine::MeshToJson(*b.Build(name)).dump() + "\n";
  ctx_.out.WriteBinary(path, ".mesh", std::vector<std::uint8_t>(text.begin(), text.end()));
  return meshes_[name] = {{{"type", "MeshFilter"}, {"mesh", path}},
                          {{"type", "MeshRenderer"}, {"materials", b.materials()}}};
}

Surface BusKit::Main(const BusSpec& bus) {
  return mats().Paint("bus" + std::to_string(bus.number) + "_main", bus.livery.main, 0.55f);
}
Surface BusKit::Band(const BusSpec& bus) {
  return mats().Paint("bus" + std::to_string(bus.number) + "_band", bus.livery.band, 0.55f);
}
Surface BusKit::Accent(const BusSpec& bus) {
  return mats().Paint("bus" + std::to_string(bus.number) + "_accent", bus.livery.accent, 0.55f);
}

Surface BusKit::Glass() {
  return Material("glass");
}
Surface BusKit::Trim() {
  return Material("trim");
}
Surface BusKit::Display() {
  return Material("display");
}

Surface BusKit::Material(const std::string& name) {
  for (const Shared& s : SharedMaterials())
    if (name == s.name) return mats().Use("bus_" + name, s.spec);
  ctx_.out.AddError("buses: no shared material '" + name + "'");
  return mats().Use("bus_trim", SharedMaterials()[1].spec);
}

double R(float v) {
  return std::round(static_cast<double>(v) * 10000.0) / 10000.0;
}

Json Obj(const std::string& name, const Vec3& position, const Vec3& rotation) {
  Json o = {{"name", name}};
  if (position != Vec3{0, 0, 0}) o["position"] = pieces::Vec(position);
  if (rotation != Vec3{0, 0, 0}) o["rotation"] = pieces::Vec(rotation);
  return o;
}

Json Obj(const std::string& name, const Vec3& position, const Vec3& rotation,
         std::vector<Json> components) {
  Json o = Obj(name, position, rotation);
  o["components"] = std::move(components);
  return o;
}

Json Ref(const std::string& path) {
  return {{"ref", path}};
}

void SetLayer(Json& object, int layer) {
  object["layer"] = layer;
  if (auto it = object.find("children"); it != object.end())
    for (Json& c : *it) SetLayer(c, layer);
}

}  // namespace content::buses
