#include "engine/assets/asset_database.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <filesystem>
#include <fstream>
#include <sstream>

#include <stb/stb_image.h>

#include "engine/assets/wav_reader.h"
#include "engine/core/engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Kind {
  const char* ext;
  const std::type_info* type;
};

const std::vector<Kind>& KindsFor(const std::type_info& type) {
  static const std::vector<Kind> all = {{".json", &typeid(ObjectTemplate)},
                                        {".txt", &typeid(TextAsset)},
                                        {".png", &typeid(Texture)},
                                        {".mat", &typeid(Material)},
                                        {".wav", &typeid(AudioClip)}};
  static const std::vector<Kind> text = {{".txt", &typeid(TextAsset)},
                                         {".json", &typeid(TextAsset)}};
  if (type == typeid(Asset)) return all;
  if (type == typeid(TextAsset)) return text;
  static thread_local std::vector<Kind> one;
  one.clear();
  for (const Kind& k : all)
    if (*k.type == type) one.push_back(k);
  return one;
}

// Resource paths are relative, "/"-separated and stay inside the asset tree.
bool ValidPath(std::string_view path, std::string& why) {
  if (path.empty()) {
    why = "empty path";
    return false;
  }
  if (path.front() == '/' || path.find('\\') != std::string_view::npos) {
    why = "a resource path is relative and uses '/'";
    return false;
  }
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") {
      why = "a resource path may not have empty, '.' or '..' parts";
      return false;
    }
    for (const char ch : part)
      if (static_cast<unsigned char>(ch) < 0x20) {
        why = "control character in path";
        return false;
      }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

bool ReadBytes(const std::string& file, std::vector<std::uint8_t>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

std::string Caller(const std::source_location& c) {
  return std::string(c.function_name()) + " (" + fs::path(c.file_name()).filename().string() + ":" +
         std::to_string(c.line()) + ")";
}

std::shared_ptr<Material> ParseMaterial(const Json& j, const std::string& file, AssetDatabase& db,
                                        std::string& why) {
  if (!j.is_object()) {
    why = "a material is a JSON object";
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  std::vector<std::string> errors;
  auto color = [&](const Json& v, Color& out, const std::string& what) {
    float t[4] = {0, 0, 0, 1};
    if (ReadFloats(v, t, 3, 4))
      out = {t[0], t[1], t[2], t[3]};
    else
      errors.push_back(what + ": expected [r, g, b] or [r, g, b, a]");
  };
  auto texture = [&](const Json& v, const std::string& what) -> std::shared_ptr<Texture> {
    if (!v.is_string()) {
      errors.push_back(what + ": expected a texture path");
      return nullptr;
    }
    auto t = db.Load<Texture>(v.get<std::string>());
    if (!t) errors.push_back(what + ": texture '" + v.get<std::string>() + "' not found");
    return t;
  };
  for (const auto& [key, v] : j.items()) {
    if (key == "shader") {
      if (v.is_string())
        m->shader = v.get<std::string>();
      else
        errors.push_back("shader: expected a string");
    } else if (key == "color") {
      color(v, m->color, "color");
    } else if (key == "mainTexture") {
      m->mainTexture = texture(v, "mainTexture");
    } else if (key == "properties" && v.is_object()) {
      for (const auto& [name, pv] : v.items()) {
        if (pv.is_number()) {
          m->properties[name] = pv.get<float>();
        } else if (pv.is_array() && pv.size() <= 4) {
          Color c;
          color(pv, c, "properties." + name);
          m->properties[name] = c;
        } else if (pv.is_object() && pv.contains("texture")) {
          m->properties[name] = texture(pv["texture"], "properties." + name);
        } else {
          errors.push_back("properties." + name +
                           ": expected a number, a colour or {\"texture\": path}");
        }
      }
    } else {
      errors.push_back("unknown key '" + key + "'");
    }
  }
  if (!errors.empty()) {
    why.clear();
    for (const auto& e : errors) why += (why.empty() ? "" : "; ") + file + ": " + e;
    return nullptr;
  }
  return m;
}

}  // namespace

AssetDatabase::AssetDatabase(std::string root) : root_(std::move(root)) {}

bool AssetDatabase::Exists(std::string_view path, const std::type_info& type) const {
  std::string why;
  if (!ValidPath(path, why)) return false;
  for (const Kind& k : KindsFor(type)) {
    std::error_code ec;
    if (fs::is_regular_file(fs::path(root_) / (std::string(path) + k.ext), ec)) return true;
  }
  return false;
}

std::shared_ptr<Asset> AssetDatabase::Load(std::string_view path,
                                           const std::source_location& caller) {
  return LoadTyped(path, typeid(Asset), caller);
}

std::shared_ptr<Asset> AssetDatabase::LoadTyped(std::string_view path, const std::type_info& type,
                                                const std::source_location& caller) {
  std::string why;
  if (!ValidPath(path, why)) {
    Log::Error("Resources.Load: invalid path '" + std::string(path) + "' (" + why + "), asked by " +
               Caller(caller));
    return nullptr;
  }
  for (const Kind& k : KindsFor(type)) {
    const std::string key = std::string(path) + k.ext + "#" + k.type->name();
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    const std::string file = (fs::path(root_) / (std::string(path) + k.ext)).string();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    std::shared_ptr<Asset> asset =
        LoadFile(std::string(path), file, *k.type == typeid(TextAsset) ? ".txt" : k.ext, why);
    if (!asset) {
      Log::Error("Resources.Load: '" + std::string(path) + "' could not be loaded: " + why +
                 " (asked by " + Caller(caller) + ")");
      return nullptr;
    }
    asset->path_ = std::string(path);
    cache_[key] = asset;
    return asset;
  }
  Log::Error("Resources.Load: no asset at '" + std::string(path) + "' (asked by " + Caller(caller) +
             ")");
  return nullptr;
}

std::shared_ptr<Asset> AssetDatabase::LoadFile(const std::string& path, const std::string& file,
                                               const std::string& ext, std::string& why) {
  // At debug level every file read from the tree is named, so that a test can list what a
  // run depends on.
  Log::Debug("asset read: " + file);
  std::vector<std::uint8_t> bytes;
  if (!ReadBytes(file, bytes)) {
    why = "cannot read " + file;
    return nullptr;
  }
  if (ext == ".txt") return std::make_shared<TextAsset>(std::string(bytes.begin(), bytes.end()));
  if (ext == ".wav") return ReadWav(bytes, why);
  if (ext == ".png") {
    int w = 0, h = 0, n = 0;
    stbi_uc* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
      why = std::string("not a readable PNG: ") + stbi_failure_reason();
      return nullptr;
    }
    std::vector<std::uint8_t> rgba(data,
                                   data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(rgba));
  }
  Json j = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded()) {
    why = file + ": not valid JSON";
    return nullptr;
  }
  if (ext == ".mat") return ParseMaterial(j, path, *this, why);
  ErrorList errors;
  auto t = ObjectTemplate::Parse(j, path, errors);
  if (!t) {
    // Every error of the file is reported, one line each.
    for (const std::string& e : errors.errors()) Log::Error(e);
    why = std::to_string(errors.errors().size()) + " content error(s)";
  }
  return t;
}

size_t AssetDatabase::UnloadUnusedAssets() {
  size_t n = 0;
  // Several passes: a released material can release the textures it held.
  for (bool again = true; again;) {
    again = false;
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.use_count() == 1) {
        it = cache_.erase(it);
        ++n;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return n;
}

std::shared_ptr<Asset> LoadAssetForField(const std::string& path, const std::type_info& type,
                                         ReadContext& ctx) {
  Engine* e = Engine::Current();
  AssetDatabase* db = e ? e->GetModule<AssetDatabase>() : nullptr;
  if (!db) {
    ctx.Error("no asset database to load '" + path + "'");
    return nullptr;
  }
  auto a = db->LoadTyped(path, type, std::source_location::current());
  if (!a) ctx.Error("asset '" + path + "' not found");
  return a;
}

namespace Resources {
namespace {
AssetDatabase* Db(std::string_view path, const std::source_location& caller) {
  Engine* e = Engine::Current();
  AssetDatabase* db = e ? e->GetModule<AssetDatabase>() : nullptr;
  if (!db)
    Log::Error("Resources.Load: no asset database for '" + std::string(path) + "' (asked by " +
               Caller(caller) + ")");
  return db;
}
}  // namespace

std::shared_ptr<Asset> Load(std::string_view path, const std::source_location& caller) {
  AssetDatabase* db = Db(path, caller);
  return db ? db->Load(path, caller) : nullptr;
}
std::shared_ptr<Asset> LoadTyped(std::string_view path, const std::type_info& type,
                                 const std::source_location& caller) {
  AssetDatabase* db = Db(path, caller);
  return db ? db->LoadTyped(path, type, caller) : nullptr;
}
size_t UnloadUnusedAssets() {
  Engine* e = Engine::Current();
  AssetDatabase* db = e ? e->GetModule<AssetDatabase>() : nullptr;
  const size_t released = db ? db->UnloadUnusedAssets() : 0;
  // Called between scenes: what the last scene and its assets freed lies in holes all over
  // the heap, which the allocator keeps unless asked. Handing whole free pages back here keeps
  // a long session's memory at what its scenes use.
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  return released;
}
}  // namespace Resources

SceneDefinition SceneFromFile(std::string name, std::string resourcePath, std::string fallback) {
  SceneDefinition def;
  def.name = name;
  // The template stays cached between preparing and building.
  auto held = std::make_shared<std::shared_ptr<ObjectTemplate>>();
  def.prepare = [resourcePath, held](Engine&) {
    *held = Resources::Load<ObjectTemplate>(resourcePath);
  };
  def.build = [name, resourcePath, fallback, held](Engine& engine) {
    std::shared_ptr<ObjectTemplate> t =
        *held ? *held : Resources::Load<ObjectTemplate>(resourcePath);
    held->reset();
    if (!t) {
      // The load has logged why. An empty scene would leave the player before a blank screen.
      if (!fallback.empty()) {
        Log::Error("Scene '" + name + "': '" + resourcePath + "' did not load; going to '" +
                   fallback + "' instead");
        engine.scenes().LoadScene(fallback);
      }
      return;
    }
    if (!t->isScene()) {
      Instantiate(*t, engine);
      return;
    }
    InstantiateScene(*t, engine);
  };
  return def;
}

}  // namespace engine
