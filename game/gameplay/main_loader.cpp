#include "game/gameplay/main_loader.h"

#include <algorithm>

#include "engine/assets/asset_database.h"
#include "engine/core/log.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(MainLoader)

void MainLoader::Awake() {
  const std::string listPath = PieceListPath();
  // A missing list is logged by Resources with its path; the drive goes on without pieces.
  if (const auto list = engine::Resources::Load<engine::TextAsset>(listPath))
    pf = SplitPieceList(list->text());
  // The last element is what follows the final comma: empty in a well-formed list. Anything
  // else there is a list cut short or written without its last comma.
  if (!pf.empty() && !pf.back().empty())
    engine::Log::Warning(listPath + ": the piece list does not end with a comma; \"" + pf.back() +
                         "\" after the last one is not loaded");
  for (size_t i = 0; i + 1 < pf.size(); ++i) {
    // A template that fails to load is logged by Resources and left out, so that every entry
    // of prefabs is a usable template.
    if (TemplateRef t = LoadTemplate("Prefabs/" + pf[i]))
      prefabs.push_back(std::move(t));
    else
      engine::Log::Warning(listPath + ": piece \"" + pf[i] +
                           "\" did not load; the map goes on without it");
  }
  bus_stop = LoadTemplate("Bus_Stop");
  bus_stop_finish = LoadTemplate("Bus_Stop_Finish");
  if (Level::multiplayer != 0) bus_stop_mp = LoadTemplate("Bus_Stop_MP");
  done = true;
}

bool MainLoader::IsAPrefab(std::string_view n) const {
  return ListHasName(prefabs, n);
}

bool MainLoader::IsInList(std::string_view n) const {
  return std::find(pf.begin(), pf.end(), n) != pf.end();
}

std::string MainLoader::PieceListPath() {
  if (Level::IsTutorial()) return "MapsTXT/tutorial";
  return "MapsTXT/map" + std::to_string(Level::map);
}

std::vector<std::string> MainLoader::SplitPieceList(std::string_view text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    if (comma == std::string_view::npos) break;
    out.emplace_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  out.emplace_back(text.substr(from));
  return out;
}

const std::string* MainLoader::ObjectName(const TemplateRef& t) {
  if (!t || t->roots().empty()) return nullptr;
  return &t->roots().front().name;
}

bool MainLoader::ListHasName(const std::vector<TemplateRef>& list, std::string_view n) {
  return std::any_of(list.begin(), list.end(), [n](const TemplateRef& t) {
    const std::string* name = ObjectName(t);
    return name && *name == n;
  });
}

int MainLoader::LastIndexByName(const std::vector<TemplateRef>& list, std::string_view n) {
  int found = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string* name = ObjectName(list[i]);
    if (name && *name == n) found = static_cast<int>(i);
  }
  return found;
}

MainLoader::TemplateRef MainLoader::LoadTemplate(const std::string& path) {
  return {path, engine::Resources::Load<engine::ObjectTemplate>(path)};
}

}  // namespace game
