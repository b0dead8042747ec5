#include "game/reach/photo_scene.h"

#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/profile/level.h"
#include "game/traffic/ai_traffic.h"
#include "game/traffic/draw_waypoints.h"

namespace game {

KB_COMPONENT(PhotoScene)
KB_COMPONENT(PhotoStage)

void PhotoScene::Start() {
  const Map* m = map.get();
  engine::Object* point = traffic_point.get();
  if (!m || !point) {
    engine::Log::Error("PhotoScene on '" + name() + "': " + (m ? "no traffic point" : "no map") +
                       " is set; no traffic is started");
    return;
  }
  for (size_t i = 0; i < m->waypoints.size() && Level::free_ride == 0; ++i) {
    DrawWaypoints* container = m->waypoints[i].get();
    if (!container) {
      engine::Log::Error("PhotoScene on '" + name() + "': waypoint container " + std::to_string(i) +
                         " of the map is missing; it gets no traffic");
      continue;
    }
    AI_Traffic& spawner = object().AddComponent<AI_Traffic>();
    spawner.Go(container->object(), *point, m->min_traffic_spawn_dist, m->max_traffic_spawn_dist,
               container->closed, container->Highway, container->max_cars, /*mm=*/false,
               /*lights_on=*/false);
  }
}

void PhotoStage::Awake() {
  Level::map = map_number;
  const std::string mapTemplate = "Maps/map" + std::to_string(map_number);
  const auto t = engine::Resources::Load<engine::ObjectTemplate>(mapTemplate);
  engine::Object* city =
      t ? engine::Instantiate(*t, engine::Vec3{0, 0, 0}, engine::Quat{1, 0, 0, 0}) : nullptr;
  if (!city) {
    engine::Log::Error("PhotoStage on '" + name() + "': the map template \"" + mapTemplate +
                       "\" did not load; the scene stays empty");
    return;
  }
  Map* m = city->GetComponent<Map>();
  if (!m)
    engine::Log::Error("PhotoStage on '" + name() + "': \"" + mapTemplate +
                       "\" has no Map component; no traffic can be placed");
  if (PhotoScene* p = photo.get()) p->map = m;
}

}  // namespace game
