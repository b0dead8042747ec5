#include "engine/render/mesh_library.h"

#include <filesystem>

#include "engine/assets/asset_database.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_file.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

constexpr std::string_view kBuiltin = "builtin:";

// Resource paths are relative, "/"-separated and stay inside the asset tree.
bool ValidResourcePath(std::string_view path, std::string& why) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) {
    why = "a mesh path is a relative resource path with '/' separators";
    return false;
  }
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") {
      why = "a mesh path may not have empty, '.' or '..' parts";
      return false;
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

std::shared_ptr<Mesh> MeshLibrary::Load(std::string_view name, const std::string& assetRoot,
                                        std::string& why) {
  const std::string key(name);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::shared_ptr<Mesh> mesh;
  if (name.starts_with(kBuiltin)) {
    mesh = Primitives::ByName(name.substr(kBuiltin.size()));
    if (!mesh) {
      why = "unknown built-in mesh '" + key +
            "' (known: builtin:box, plane, quad, sphere, cylinder, capsule)";
      return nullptr;
    }
  } else {
    if (!ValidResourcePath(name, why)) {
      why = "mesh '" + key + "': " + why;
      return nullptr;
    }
    if (assetRoot.empty()) {
      why = "mesh '" + key + "': no asset tree to load it from";
      return nullptr;
    }
    const std::string file = (std::filesystem::path(assetRoot) / (key + ".mesh")).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      why = "no mesh at '" + key + "' (" + file + ")";
      return nullptr;
    }
    Log::Debug("asset read: " + file);  // as the asset database names its reads
    mesh = ReadMeshFile(file, why);
    if (!mesh) return nullptr;
    if (mesh->name.empty()) mesh->name = key;
  }
  mesh->resourceName = key;
  cache_[key] = mesh;
  return mesh;
}

size_t MeshLibrary::UnloadUnused() {
  size_t n = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.use_count() == 1) {
      it = cache_.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

bool LoadMesh(std::string_view name, std::shared_ptr<Mesh>& out, std::string& why) {
  Engine* e = Engine::Current();
  AssetDatabase* db = e ? e->GetModule<AssetDatabase>() : nullptr;
  RenderSystem* rs = e ? e->GetModule<RenderSystem>() : nullptr;
  const std::string root = db ? db->root() : std::string();
  if (rs) {
    out = rs->meshes().Load(name, root, why);
  } else {
    MeshLibrary once;
    out = once.Load(name, root, why);
  }
  return out != nullptr;
}

std::shared_ptr<Mesh> LoadMesh(std::string_view name) {
  std::shared_ptr<Mesh> m;
  std::string why;
  if (!LoadMesh(name, m, why)) Log::Error("LoadMesh: " + why);
  return m;
}

void FieldTraits<AssetRef<Mesh>>::Validate(const Json& v, ValidateContext& ctx) {
  if (!v.is_null() && !v.is_string())
    ctx.Error("expected a mesh name (\"builtin:box\" or a resource path) or null, found " +
              JsonKind(v));
}

void FieldTraits<AssetRef<Mesh>>::Read(AssetRef<Mesh>& out, const Json& v, ReadContext& ctx) {
  out = {};
  if (v.is_null()) return;
  if (!v.is_string()) {
    ctx.Error("expected a mesh name, found " + JsonKind(v));
    return;
  }
  out.path = v.get<std::string>();
  std::string why;
  if (!LoadMesh(out.path, out.asset, why)) ctx.Error(why);
}

Json FieldTraits<AssetRef<Mesh>>::Write(const AssetRef<Mesh>& v, WriteContext&) {
  if (v.path.empty()) return nullptr;
  return v.path;
}

}  // namespace engine
