#include "content/police/car_kit.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_file.h"

namespace content::police {
namespace {

using engine::Color;
using pieces::MaterialSpec;

constexpr Color kNone{0, 0, 0, 0};

struct Shared {
  const char* name;
  MaterialSpec spec;
};

const std::vector<Shared>& SharedMaterials() {
  static const std::vector<Shared> table = {
      {"trim", {"standard", {0.07f, 0.07f, 0.08f, 1}, "", 1, 0.3f, kNone}},
      {"police_white", {"standard", {0.93f, 0.94f, 0.95f, 1}, "", 1, 0.6f, kNone}},
      {"police_blue", {"standard", {0.06f, 0.18f, 0.6f, 1}, "", 1, 0.55f, kNone}},
      {"escort_dark", {"standard", {0.07f, 0.08f, 0.1f, 1}, "", 1, 0.75f, kNone}},
      {"glass", {"standard", {0.08f, 0.11f, 0.15f, 1}, "", 1, 0.92f, kNone}},
      {"rubber", {"standard", {0.06f, 0.06f, 0.06f, 1}, "", 1, 0.1f, kNone}},
      {"hub", {"standard", {0.7f, 0.71f, 0.73f, 1}, "", 1, 0.7f, kNone}},
      {"chrome", {"standard", {0.85f, 0.86f, 0.88f, 1}, "", 1, 0.9f, kNone}},
      {"plate", {"standard", {0.95f, 0.95f, 0.9f, 1}, "", 1, 0.3f, kNone}},
      {"seat", {"standard", {0.13f, 0.13f, 0.14f, 1}, "", 1, 0.1f, kNone}},
      {"light_bar", {"standard", {0.16f, 0.16f, 0.17f, 1}, "", 1, 0.4f, kNone}},
      {"lamp_head_off", {"standard", {0.78f, 0.8f, 0.82f, 1}, "", 1, 0.9f, kNone}},
      {"lamp_head_on", {"standard", {1, 0.98f, 0.9f, 1}, "", 1, 0.9f, {2.5f, 2.4f, 2.1f, 1}}},
      {"lamp_tail_off", {"standard", {0.4f, 0.05f, 0.05f, 1}, "", 1, 0.8f, kNone}},
      {"lamp_tail_on", {"standard", {0.9f, 0.1f, 0.08f, 1}, "", 1, 0.8f, {1.1f, 0.07f, 0.05f, 1}}},
      {"lamp_brake_on", {"standard", {1, 0.12f, 0.1f, 1}, "", 1, 0.8f, {2.6f, 0.18f, 0.12f, 1}}},
      {"siren_blue_off", {"standard", {0.1f, 0.15f, 0.42f, 1}, "", 1, 0.85f, kNone}},
      {"siren_blue_on", {"standard", {0.15f, 0.3f, 1, 1}, "", 1, 0.85f, {0.12f, 0.3f, 2.6f, 1}}},
      {"siren_red_off", {"standard", {0.42f, 0.06f, 0.06f, 1}, "", 1, 0.85f, kNone}},
      {"siren_red_on", {"standard", {1, 0.12f, 0.1f, 1}, "", 1, 0.85f, {2.6f, 0.12f, 0.08f, 1}}},
      {"beacon_amber", {"standard", {1, 0.62f, 0.08f, 1}, "", 1, 0.8f, {2.4f, 1.35f, 0.12f, 1}}},
  };
  return table;
}

}  // namespace

const std::vector<Json>& CarKit::Mesh(const std::string& name,
                                      const std::function<void(MeshBuilder&)>& build) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  MeshBuilder b;
  build(b);
  const std::string path = "Meshes/police/" + name;
  const std::string text = engine::MeshToJson(*b.Build(name)).dump() + "\n";
  ctx_.out.WriteBinary(path, ".mesh", std::vector<std::uint8_t>(text.begin(), text.end()));
  return meshes_[name] = {{{"type", "MeshFilter"}, {"mesh", path}},
                          {{"type", "MeshRenderer"}, {"materials", b.materials()}}};
}

Surface CarKit::Material(const std::string& name) {
  for (const Shared& s : SharedMaterials())
    if (name == s.name) return mats().Use("special_" + name, s.spec);
  ctx_.out.AddError("police: no shared material '" + name + "'");
  return mats().Use("special_trim", SharedMaterials()[0].spec);
}

Json Obj(const std::string& name, const Vec3& position, const Vec3& rotation,
         std::vector<Json> components) {
  Json o = {{"name", name}};
  if (position != Vec3{0, 0, 0}) o["position"] = pieces::Vec(position);
  if (rotation != Vec3{0, 0, 0}) o["rotation"] = pieces::Vec(rotation);
  if (!components.empty()) o["components"] = std::move(components);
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

void SideProfile(MeshBuilder& b, const Surface& s, const std::vector<engine::Vec2>& zy, float x0,
                 float x1) {
  // Turned a quarter about y, the builder's extrusion axis z runs across the car (+x) and its
  // profile's x runs backwards along the car.
  b.SetFrame(glm::rotate(engine::Mat4(1.0f), glm::radians(90.0f), engine::Vec3(0, 1, 0)));
  std::vector<engine::Vec2> profile;
  profile.reserve(zy.size());
  for (const engine::Vec2& p : zy) profile.push_back({-p.x, p.y});
  b.ExtrudeZ(s, profile, x0, x1);
  b.ResetFrame();
}

}  // namespace content::police
