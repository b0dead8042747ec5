#include "traffic_tree.h"

#include <unistd.h>

#include <filesystem>

#include "content/content_writer.h"
#include "content/traffic/traffic_catalog.h"
#include "content/traffic/traffic_writer.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"

namespace kbtest {
namespace {

namespace fs = std::filesystem;

struct Tree {
  std::string root;
  std::vector<std::string> errors;

  Tree() {
    root = (fs::temp_directory_path() / ("kb_traffic_" + std::to_string(::getpid()))).string();
    fs::remove_all(root);
    content::ContentWriter out(root);
    content::WriteTraffic(out);
    errors = out.errors();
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

const std::string& TrafficTree::Root() {
  return TheTree().root;
}

const std::vector<std::string>& TrafficTree::GeneratorErrors() {
  return TheTree().errors;
}

engine::Object* LoadCar(engine::Engine& engine, int number, const engine::Vec3& at) {
  auto* db = engine.GetModule<engine::AssetDatabase>();
  if (!db) db = &engine.AddModule<engine::AssetDatabase>(TrafficTree::Root());
  auto t = db->Load<engine::ObjectTemplate>(content::traffic::TemplatePath(number));
  return t ? engine::Instantiate(*t, engine, at) : nullptr;
}

}  // namespace kbtest
