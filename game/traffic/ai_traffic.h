#pragma once
// The traffic spawner of one waypoint container: keeps a few AI cars alive on it in a ring
// around the player. It fills the near ring once when started, then every 2 s of game time
// tops the container up with cars on waypoints within a distance window of the player. Cars
// come from the "Traffic" pool and go back to it by themselves, counting themselves off.
#include <cstdint>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class SpawnPool;
}

namespace game {

class AI_Traffic : public engine::Component {
 public:
  // The pool the cars come from, and its templates "traffic0" .. "traffic10".
  static constexpr const char* kPool = "Traffic";
  static constexpr int kModels = 11;

  engine::Ref<engine::Object> waypointContainer;
  engine::Ref<engine::Object> truck;  // the object cars are placed around (the player's bus)
  bool go = false;
  std::vector<engine::Ref<engine::Object>> waypoints;  // shared with every car of this spawner
  std::int32_t totalCars = 0;
  std::int32_t maxCars = 2;
  float minimumDistance = 200, maximumDistance = 350;
  bool closedTrack = true;
  bool highway = false;
  bool main_menu = false;
  bool headlights_on = false;

  void Go(engine::Object& m_waypointContainer, engine::Object& m_truck, float minDist,
          float maxDist, bool closed, bool hw, std::int32_t mcars, bool mm, bool lights_on);
  void GoMenu(float minDist, float maxDist, bool closed, bool hw, std::int32_t mcars, bool mm,
              bool lights_on);
  void Spawn(engine::Object* pos, int next_waypoint);
  bool CheckSomethingNear(const engine::Object& w) const;
  std::vector<engine::Ref<engine::Object>> GetWaypoints() const;
  static std::vector<engine::Ref<engine::Object>> GetAllChildren(const engine::Object& t);
  // A car of this spawner went back to the pool.
  void DecreaseCars();
  // The player's bus and the special cars (police, escort) of the drive, with how far each
  // reaches from its centre: near any of them a car is a body of the physics. The specials
  // and every reach are looked up once, when the first sweep after the start runs; until
  // then the bus is taken to reach as far as the longest one does.
  struct Presence {
    engine::Ref<engine::Object> object;
    float reach = 0;  // metres, on the ground
  };
  const std::vector<Presence>& specials() const { return specials_; }
  float playerReach() const { return player_reach_; }
  static constexpr float kUnknownReach = 13.5f;  // an articulated bus, hinge to rear bumper

  // Whether the drives of this run start their traffic: true unless a benchmark or a test
  // turns it off (one run's state; every new engine starts it true).
  static bool Enabled();
  static void SetEnabled(bool on);

  // Totals over every spawner of the run, for the stats line: cars on the road, cars spawned,
  // cars returned to the pool.
  struct Totals {
    int on_road = 0, spawned = 0, returned = 0;
  };
  static Totals RunTotals();

  template <class F>
  static void Reflect(F& f) {
    f.Field("waypointContainer", &AI_Traffic::waypointContainer);
    f.Field("truck", &AI_Traffic::truck);
    f.Field("maxCars", &AI_Traffic::maxCars);
    f.Field("minimumDistance", &AI_Traffic::minimumDistance);
    f.Field("maximumDistance", &AI_Traffic::maximumDistance);
    f.Field("closedTrack", &AI_Traffic::closedTrack);
    f.Field("highway", &AI_Traffic::highway);
  }

 private:
  enum class Window { Near, Sweep };
  void Configure(float minDist, float maxDist, bool closed, bool hw, std::int32_t mcars, bool mm,
                 bool lights_on);
  void Scan(Window window);
  engine::Routine Sweep();
  // The "Traffic" pool, found once; null (said once) when the scene has none.
  engine::SpawnPool* Pool();

  engine::Ref<engine::SpawnPool> pool_;
  std::vector<Presence> specials_;
  float player_reach_ = kUnknownReach;
  bool warned_no_pool_ = false;
  bool warned_no_settings_ = false;
};

}  // namespace game
