#pragma once
// Resources: assets by resource path, a case-sensitive "/"-separated path under the asset
// tree without its extension ("Vehicles/bus0", "MapsTXT/map3"). The file is found by
// extension: .json (template or scene), .txt (text), .png (texture), .mat (material, JSON),
// .wav (audio clip). A missing or invalid path returns null and logs an error naming the
// path and the caller.
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "engine/assets/asset.h"
#include "engine/assets/object_template.h"
#include "engine/core/module.h"

namespace engine {

class AssetDatabase : public EngineModule {
 public:
  explicit AssetDatabase(std::string root);

  const std::string& root() const { return root_; }

  std::shared_ptr<Asset> Load(std::string_view path,
                              const std::source_location& caller = std::source_location::current());
  // Only assets of type T (and files of its extensions) are considered.
  template <class T>
  std::shared_ptr<T> Load(std::string_view path,
                          const std::source_location& caller = std::source_location::current()) {
    return std::dynamic_pointer_cast<T>(LoadTyped(path, typeid(T), caller));
  }
  std::shared_ptr<Asset> LoadTyped(std::string_view path, const std::type_info& type,
                                   const std::source_location& caller);
  bool Exists(std::string_view path, const std::type_info& type) const;

  // Releases every cached asset that nothing outside the cache holds. Returns how many.
  size_t UnloadUnusedAssets();
  size_t cachedCount() const { return cache_.size(); }

 private:
  std::shared_ptr<Asset> LoadFile(const std::string& path, const std::string& file,
                                  const std::string& ext, std::string& why);

  std::string root_;
  std::unordered_map<std::string, std::shared_ptr<Asset>> cache_;  // key: path + extension
};

// Static facade over the running engine's asset database.
namespace Resources {
std::shared_ptr<Asset> Load(std::string_view path,
                            const std::source_location& caller = std::source_location::current());
std::shared_ptr<Asset> LoadTyped(std::string_view path, const std::type_info& type,
                                 const std::source_location& caller);
template <class T>
std::shared_ptr<T> Load(std::string_view path,
                        const std::source_location& caller = std::source_location::current()) {
  return std::dynamic_pointer_cast<T>(LoadTyped(path, typeid(T), caller));
}
size_t UnloadUnusedAssets();
}  // namespace Resources

// A scene of the build list made from a scene file of the asset tree. When the file does not
// load, the scene named fallback (if any) is loaded instead.
struct SceneDefinition;
SceneDefinition SceneFromFile(std::string name, std::string resourcePath,
                              std::string fallback = "");

}  // namespace engine
