#pragma once
// The staging scene's traffic, so that there is something to photograph: before the first
// frame, one traffic spawner per waypoint container of the scene's map, started around the
// traffic point (not a menu spawner, headlights off). A free ride's flag stops it.
#include <cstdint>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/gameplay/map.h"

namespace game {

class PhotoScene : public engine::Component {
 public:
  engine::Ref<Map> map;
  engine::Ref<engine::Object> traffic_point;

  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("map", &PhotoScene::map);
    f.Field("traffic_point", &PhotoScene::traffic_point);
  }
};

// Puts the staging scene's city in place when the scene wakes: makes its map the drive
// parameters' map (so the content loader takes that map's piece list), instantiates the map
// template "Maps/map<N>" at the origin and hands its Map to the PhotoScene, so that the
// spawners find their waypoints. It wakes before the scene's "MainLoader".
class PhotoStage : public engine::Component {
 public:
  std::int32_t map_number = 1;
  engine::Ref<PhotoScene> photo;

  void Awake() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("map_number", &PhotoStage::map_number);
    f.Field("photo", &PhotoStage::photo);
  }
};

}  // namespace game
