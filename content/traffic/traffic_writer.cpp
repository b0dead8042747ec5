#include "content/traffic/traffic_writer.h"

#include "content/traffic/traffic_kit.h"
#include "content/traffic/traffic_template.h"
#include "engine/assets/object_template.h"

namespace content {

void WriteTraffic(ContentWriter& out) {
  pieces::MaterialLibrary mats;
  traffic::TrafficKit kit(out, mats);
  for (const traffic::CarSpec& car : traffic::Cars()) {
    const std::string path = traffic::TemplatePath(car.number);
    const engine::Json data = traffic::CarTemplate(kit, car);
    // Checked against the components' reflection tables before it is written.
    engine::ErrorList errors;
    if (!engine::ObjectTemplate::Parse(data, path, errors)) {
      for (const std::string& e : errors.errors()) out.AddError(e);
      continue;
    }
    out.WriteJson(path, data);
  }
  kit.WriteTextures();
  mats.WriteAll(out);
}

std::vector<std::string> TrafficPaths() {
  std::vector<std::string> paths;
  for (const traffic::CarSpec& car : traffic::Cars())
    paths.push_back(traffic::TemplatePath(car.number));
  return paths;
}

std::vector<std::string> TrafficTextures() {
  return traffic::TrafficTexturePaths();
}

engine::Json TrafficPoolTemplates() {
  engine::Json templates = engine::Json::array();
  for (const traffic::CarSpec& car : traffic::Cars()) {
    // Two of each car, one of each large vehicle, so that a drive's first cars come without
    // a pause and the pool grows from there as the spawners ask.
    const int preload = car.height > 2.2f ? 1 : 2;
    templates.push_back({{"name", traffic::PoolName(car.number)},
                         {"template", traffic::TemplatePath(car.number)},
                         {"preload", preload}});
  }
  return templates;
}

engine::Json TrafficPoolObject() {
  return {
      {"name", "TrafficPool"},
      {"components",
       {{{"type", "SpawnPool"}, {"poolName", "Traffic"}, {"templates", TrafficPoolTemplates()}}}}};
}

}  // namespace content
