#include "engine/render/mesh_file.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

bool ReadNumbers(const Json& j, const char* key, size_t stride, bool required,
                 std::vector<float>& out, std::string& why) {
  if (!j.contains(key)) {
    if (required) why = std::string(key) + ": missing";
    return !required;
  }
  const Json& a = j[key];
  if (!a.is_array()) {
    why = std::string(key) + ": expected an array of numbers";
    return false;
  }
  if (a.size() % stride != 0) {
    why = std::string(key) + ": " + std::to_string(a.size()) + " numbers is not a multiple of " +
          std::to_string(stride);
    return false;
  }
  out.reserve(a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].is_number()) {
      why = std::string(key) + "[" + std::to_string(i) + "]: expected a number";
      return false;
    }
    out.push_back(a[i].get<float>());
  }
  return true;
}

}  // namespace

std::shared_ptr<Mesh> MeshFromJson(const Json& j, std::string& why) {
  if (!j.is_object()) {
    why = "a mesh is a JSON object";
    return nullptr;
  }
  if (j.contains("format") && j["format"] != "kerbside-mesh") {
    why = "format: expected \"kerbside-mesh\"";
    return nullptr;
  }
  if (j.contains("version") &&
      (!j["version"].is_number_integer() || j["version"].get<int>() != 1)) {
    why = "version: only version 1 is known";
    return nullptr;
  }
  std::vector<float> pos, nrm, uv, col;
  if (!ReadNumbers(j, "positions", 3, true, pos, why) ||
      !ReadNumbers(j, "normals", 3, false, nrm, why) || !ReadNumbers(j, "uvs", 2, false, uv, why) ||
      !ReadNumbers(j, "colors", 4, false, col, why))
    return nullptr;

  auto mesh = std::make_shared<Mesh>();
  std::vector<Vec3> p(pos.size() / 3), n(nrm.size() / 3);
  std::vector<Vec2> t(uv.size() / 2);
  std::vector<Color> c(col.size() / 4);
  for (size_t i = 0; i < p.size(); ++i) p[i] = {pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]};
  for (size_t i = 0; i < n.size(); ++i) n[i] = {nrm[3 * i], nrm[3 * i + 1], nrm[3 * i + 2]};
  for (size_t i = 0; i < t.size(); ++i) t[i] = {uv[2 * i], uv[2 * i + 1]};
  for (size_t i = 0; i < c.size(); ++i)
    c[i] = {col[4 * i], col[4 * i + 1], col[4 * i + 2], col[4 * i + 3]};
  mesh->SetVertices(std::move(p));
  mesh->SetNormals(std::move(n));
  mesh->SetUVs(std::move(t));
  mesh->SetColors(std::move(c));

  if (!j.contains("submeshes") || !j["submeshes"].is_array() || j["submeshes"].empty()) {
    why = "submeshes: expected an array of index arrays";
    return nullptr;
  }
  const Json& subs = j["submeshes"];
  mesh->SetSubMeshCount(static_cast<int>(subs.size()));
  for (size_t s = 0; s < subs.size(); ++s) {
    if (!subs[s].is_array()) {
      why = "submeshes[" + std::to_string(s) + "]: expected an array of indices";
      return nullptr;
    }
    std::vector<std::uint32_t> idx;
    idx.reserve(subs[s].size());
    for (const Json& v : subs[s]) {
      if (!v.is_number_integer() || v.get<long long>() < 0) {
        why = "submeshes[" + std::to_string(s) + "]: expected non-negative integers";
        return nullptr;
      }
      idx.push_back(static_cast<std::uint32_t>(v.get<long long>()));
    }
    mesh->SetTriangles(std::move(idx), static_cast<int>(s));
  }
  if (!mesh->Validate(why)) return nullptr;
  if (mesh->normals().empty()) mesh->RecalculateNormals();
  if (j.contains("name") && j["name"].is_string()) mesh->name = j["name"].get<std::string>();
  return mesh;
}

std::shared_ptr<Mesh> MeshFromText(std::string_view text, std::string& why) {
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    why = "not valid JSON";
    return nullptr;
  }
  return MeshFromJson(j, why);
}

Json MeshToJson(const Mesh& mesh) {
  Json j = Json::object();
  j["format"] = "kerbside-mesh";
  j["version"] = 1;
  if (!mesh.name.empty()) j["name"] = mesh.name;
  Json pos = Json::array(), nrm = Json::array(), uv = Json::array(), col = Json::array();
  for (const Vec3& p : mesh.vertices()) pos.insert(pos.end(), {p.x, p.y, p.z});
  for (const Vec3& n : mesh.normals()) nrm.insert(nrm.end(), {n.x, n.y, n.z});
  for (const Vec2& t : mesh.uv()) uv.insert(uv.end(), {t.x, t.y});
  for (const Color& c : mesh.colors()) col.insert(col.end(), {c.r, c.g, c.b, c.a});
  j["positions"] = std::move(pos);
  if (!mesh.normals().empty()) j["normals"] = std::move(nrm);
  if (!mesh.uv().empty()) j["uvs"] = std::move(uv);
  if (!mesh.colors().empty()) j["colors"] = std::move(col);
  Json subs = Json::array();
  for (int s = 0; s < mesh.subMeshCount(); ++s) subs.push_back(mesh.GetTriangles(s));
  j["submeshes"] = std::move(subs);
  return j;
}

std::shared_ptr<Mesh> ReadMeshFile(const std::string& file, std::string& why) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = file + ": cannot read";
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto m = MeshFromText(ss.str(), why);
  if (!m) why = file + ": " + why;
  return m;
}

bool WriteMeshFile(const Mesh& mesh, const std::string& file, std::string& why) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    why = file + ": cannot write";
    return false;
  }
  out << MeshToJson(mesh).dump();
  if (!out) {
    why = file + ": write failed";
    return false;
  }
  return true;
}

}  // namespace engine
