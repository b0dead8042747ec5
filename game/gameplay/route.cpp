#include "game/gameplay/route.h"

#include <string>
#include <vector>

#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/gameplay/bus_stop.h"
#include "game/gameplay/fast_loader.h"

namespace game {

KB_COMPONENT(Route)

namespace {

// Pre-order: an object before its children, children in child order.
void CollectActive(engine::Transform& t, std::vector<engine::Ref<engine::Object>>& out) {
  if (!t.object().activeInHierarchy()) return;
  out.emplace_back(t.object());
  for (engine::Transform* c : t.children()) CollectActive(*c, out);
}

bool IsStopPlaceholder(const std::string& name) {
  return name == "Bus_Stop" || name == "Bus_Stop_Finish" || name == "Bus_Stop_MP";
}

const MainLoader::TemplateRef& StopTemplateFor(const MainLoader& loader, const std::string& name) {
  if (name == "Bus_Stop") return loader.bus_stop;
  if (name == "Bus_Stop_Finish") return loader.bus_stop_finish;
  return loader.bus_stop_mp;
}

}  // namespace

void Route::Awake() {
  mainLoader = FindMainLoader(*this);
}

void Route::Start() {
  std::vector<engine::Ref<engine::Object>> found;
  CollectActive(transform(), found);
  bool reported = false;
  int next_index = 0;  // career stops in route order: the hierarchy's order
  for (const engine::Ref<engine::Object>& ref : found) {
    engine::Object* placeholder = ref.get();
    if (!placeholder || placeholder == &object() || !IsStopPlaceholder(placeholder->name()))
      continue;
    const MainLoader* loader = mainLoader.get();
    if (!loader) {
      ReportNoMainLoader(*this, reported);
      return;
    }
    const MainLoader::TemplateRef& t = StopTemplateFor(*loader, placeholder->name());
    if (!t.asset) {
      engine::Log::Error("Route on '" + name() + "': no bus-stop template for the placeholder \"" +
                         placeholder->name() + "\" in the MainLoader; the placeholder stays");
      continue;
    }
    const engine::Transform& at = placeholder->transform();
    const std::string stop_name = placeholder->name();
    const engine::Vec3 scale = at.localScale();
    engine::Object* stop =
        engine::Instantiate(*t.asset, engine(), at.position(), at.rotation(), at.parent());
    if (!stop) continue;  // Instantiate has said why; the placeholder stays
    stop->transform().SetLocalScale(scale);
    stop->SetName(stop_name);
    if (stop_name != "Bus_Stop_MP")
      if (BusStop* bus_stop = stop->GetComponentInChildren<BusStop>(true))
        bus_stop->route_index = next_index++;
    engine().DestroyImmediate(*placeholder);
  }
}

}  // namespace game
