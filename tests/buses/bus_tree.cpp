#include "bus_tree.h"

#include <unistd.h>

#include <filesystem>

#include "content/buses/buses_writer.h"
#include "content/content_writer.h"
#include "content/media/media.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"

namespace kbtest {
namespace {

namespace fs = std::filesystem;

struct Tree {
  std::string root;
  std::vector<std::string> errors;

  Tree() {
    root = (fs::temp_directory_path() / ("kb_buses_" + std::to_string(::getpid()))).string();
    fs::remove_all(root);
    content::ContentWriter out(root);
    content::WriteBuses(out, 1);
    errors = out.errors();
    // Only the media the buses name, so the suite stays quick.
    for (const auto& s : content::media::kSounds) {
      const auto f = content::media::GenerateSound(s, 1);
      out.WriteBinary(f.path, f.extension, f.bytes);
    }
    for (const auto& t : content::media::kTextures) {
      const std::string path(t.path);
      if (path != "Textures/smoke" && path != "Skyboxes/sky_day/sky_day_pz") continue;
      const auto f = content::media::GenerateTexture(t, 1);
      out.WriteBinary(f.path, f.extension, f.bytes);
    }
  }
  ~Tree() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const Tree& TheTree() {
  static const Tree tree;
  return tree;
}

}  // namespace

const std::string& BusTree::Root() {
  return TheTree().root;
}

const std::vector<std::string>& BusTree::GeneratorErrors() {
  return TheTree().errors;
}

engine::Object* LoadBus(engine::Engine& engine, const std::string& path) {
  auto* db = engine.GetModule<engine::AssetDatabase>();
  if (!db) db = &engine.AddModule<engine::AssetDatabase>(BusTree::Root());
  auto t = db->Load<engine::ObjectTemplate>(path);
  return t ? engine::Instantiate(*t, engine) : nullptr;
}

}  // namespace kbtest
