#include "game/traffic/ai_traffic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/run_state.h"
#include "engine/physics/physics.h"
#include "engine/pool/pool_manager.h"
#include "engine/pool/spawn_pool.h"
#include "game/profile/drive_pause.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/draw_waypoints.h"
#include "game/traffic/special_car.h"

namespace game {

KB_COMPONENT(AI_Traffic)

namespace {

constexpr float kNearMin = 15, kNearMax = 50;  // the ring of the initial fill, metres
constexpr float kHighwayMin = 200, kHighwayMax = 350;
constexpr float kCrowdRadius = 15;  // no new car this close to another
constexpr float kSpawnLift = 0.1f;  // metres above the waypoint
constexpr float kSweepSeconds = 2;
constexpr const char* kTrafficTag = "Traffic";

// The pool's template names, made once rather than at every spawn.
constexpr std::array<const char*, AI_Traffic::kModels> kModelNames = {
    "traffic0", "traffic1", "traffic2", "traffic3", "traffic4", "traffic5",
    "traffic6", "traffic7", "traffic8", "traffic9", "traffic10"};

// Cars spawned and returned over the run, for the stats line.
struct RunCounts {
  int spawned = 0, returned = 0;
};
RunCounts run_counts;
bool traffic_enabled = true;
void ForgetRunCounts() {
  run_counts = {};
  traffic_enabled = true;
}
KB_RUN_STATE(ForgetRunCounts)

float Distance(const engine::Vec3& a, const engine::Vec3& b) {
  return glm::length(a - b);
}

// How far the solid colliders of an object's whole hierarchy (an articulated bus: both
// sections) reach from the object's centre on the ground, their boxes' corners counted; with
// none in the world yet, as far as the longest bus.
float ReachOf(const engine::Object& o) {
  const engine::Vec3 c = o.transform().position();
  const engine::Object& whole = o.transform().root().object();
  float reach = 0;
  for (const engine::Collider* col : whole.GetComponentsInChildren<engine::Collider>()) {
    if (col->isTrigger()) continue;
    const engine::Aabb b = col->bounds();
    if (b.max.x < b.min.x || (b.min == b.max)) continue;  // not placed
    for (const float x : {b.min.x, b.max.x})
      for (const float z : {b.min.z, b.max.z})
        reach = std::max(reach, std::hypot(x - c.x, z - c.z));
  }
  return reach > 0 ? reach : AI_Traffic::kUnknownReach;
}

}  // namespace

std::vector<engine::Ref<engine::Object>> AI_Traffic::GetAllChildren(const engine::Object& t) {
  const auto& children = t.transform().children();
  std::vector<engine::Ref<engine::Object>> out;
  out.reserve(children.size());
  for (engine::Transform* c : children) out.emplace_back(c ? &c->object() : nullptr);
  return out;
}

std::vector<engine::Ref<engine::Object>> AI_Traffic::GetWaypoints() const {
  const engine::Object* container = waypointContainer.get();
  return container ? GetAllChildren(*container) : std::vector<engine::Ref<engine::Object>>{};
}

void AI_Traffic::Configure(float minDist, float maxDist, bool closed, bool hw, std::int32_t mcars,
                           bool mm, bool lights_on) {
  closedTrack = closed;
  waypoints = GetWaypoints();
  minimumDistance = minDist;
  maximumDistance = maxDist;
  maxCars = mcars;
  main_menu = mm;
  headlights_on = lights_on;
  if (highway) {
    minimumDistance = kHighwayMin;
    maximumDistance = kHighwayMax;
  }
  highway = hw;
}

void AI_Traffic::GoMenu(float minDist, float maxDist, bool closed, bool hw, std::int32_t mcars,
                        bool mm, bool lights_on) {
  Configure(minDist, maxDist, closed, hw, mcars, mm, lights_on);
  go = true;
}

void AI_Traffic::Go(engine::Object& m_waypointContainer, engine::Object& m_truck, float minDist,
                    float maxDist, bool closed, bool hw, std::int32_t mcars, bool mm,
                    bool lights_on) {
  waypointContainer = &m_waypointContainer;
  truck = &m_truck;
  Configure(minDist, maxDist, closed, hw, mcars, mm, lights_on);
  Scan(Window::Near);
  go = true;
  StartRoutine(Sweep());
}

engine::Routine AI_Traffic::Sweep() {
  // Ends only when the spawner is stopped. A pass that falls due while the drive is paused
  // waits for the pause to end (the frame test is a flag read), then runs.
  bool looked_for_specials = false;
  while (go) {
    if (DrivePause::on) {
      co_await engine::NextFrame{};
      continue;
    }
    if (totalCars <= maxCars) Scan(Window::Sweep);
    co_await engine::WaitSeconds{kSweepSeconds};
    // The special cars are placed in the drive's first frame, after the spawners started,
    // and the bus stands on its wheels by now.
    if (!looked_for_specials) {
      looked_for_specials = true;
      specials_.clear();
      for (const SpecialCar* c : engine().FindObjectsOfType<SpecialCar>())
        specials_.push_back({&c->object(), ReachOf(c->object())});
      if (const engine::Object* p = truck.get()) player_reach_ = ReachOf(*p);
      engine::Log::Debug("AI_Traffic on '" + object().name() + "': the bus reaches " +
                         std::to_string(player_reach_) + " m from its centre");
    }
  }
}

void AI_Traffic::Scan(Window window) {
  const engine::Object* player = truck.get();
  if (!player) return;
  const engine::Vec3 at = player->transform().position();
  const float lo = window == Window::Near ? kNearMin : minimumDistance;
  const float hi = window == Window::Near ? kNearMax : maximumDistance;
  const int n = static_cast<int>(waypoints.size());
  for (int i = 0; i < n && totalCars <= maxCars; ++i) {
    engine::Object* here = waypoints[static_cast<size_t>(i)].get();
    if (!here) continue;
    const bool last = i + 1 == n;
    // On an open path a car at the last waypoint would head back to the first one, across
    // the map: the path ends there, so nothing starts there.
    if (last && !closedTrack) continue;
    const int next = last ? 0 : i + 1;
    const engine::Object* ahead = waypoints[static_cast<size_t>(next)].get();
    if (!ahead) continue;
    const float d_here = Distance(at, here->transform().position());
    const float d_next = Distance(at, ahead->transform().position());
    const bool towards = engine::Random::Range(0, 2) == 1;
    if (!(d_here > lo && d_here < hi)) continue;
    if (towards ? !(d_here > d_next) : !(d_next > d_here)) continue;
    if (CheckSomethingNear(*here)) continue;
    Spawn(here, next);
  }
}

bool AI_Traffic::CheckSomethingNear(const engine::Object& w) const {
  return engine::Physics::CheckSphere(w.transform().position(), kCrowdRadius, kTrafficTag,
                                      engine::kAllLayers, engine::QueryTriggers::Collide);
}

engine::SpawnPool* AI_Traffic::Pool() {
  if (engine::SpawnPool* p = pool_.get()) return p;
  const engine::PoolManager* registry = engine().GetModule<engine::PoolManager>();
  engine::SpawnPool* p = registry ? registry->Find(kPool) : nullptr;
  if (!p && !warned_no_pool_) {
    warned_no_pool_ = true;
    engine::Log::Error(std::string("AI_Traffic on '") + object().name() + "': there is no \"" +
                       kPool + "\" object pool; this spawner puts no cars on the road");
  }
  pool_ = p;
  return p;
}

void AI_Traffic::Spawn(engine::Object* pos, int next_waypoint) {
  if (!pos) return;
  if (next_waypoint < 0 || next_waypoint >= static_cast<int>(waypoints.size())) return;
  const engine::Object* next = waypoints[static_cast<size_t>(next_waypoint)].get();
  engine::Object* player = truck.get();
  if (!next || !player) return;
  engine::Transform& w = pos->transform();
  w.LookAt(next->transform().position());
  const engine::Object* container = waypointContainer.get();
  if (!container || !container->GetComponent<DrawWaypoints>()) {
    if (!warned_no_settings_) {
      warned_no_settings_ = true;
      engine::Log::Error(std::string("AI_Traffic on '") + object().name() +
                         "': the waypoint container '" + (container ? container->name() : "?") +
                         "' has no DrawWaypoints; no cars are spawned on it");
    }
    return;
  }
  engine::SpawnPool* pool = Pool();
  if (!pool) return;
  const char* model = kModelNames[static_cast<size_t>(engine::Random::Range(0, kModels))];
  engine::Transform* t =
      pool->Spawn(model, w.position() + engine::Vec3(0, kSpawnLift, 0), w.rotation());
  if (!t) return;  // the pool said why
  AI_Car* car = t->object().GetComponent<AI_Car>();
  if (!car) {
    engine::Log::Error(std::string("AI_Traffic: the \"") + kPool + "\" template '" + model +
                       "' has no AI_Car; it goes back to the pool");
    pool->Despawn(*t);
    return;
  }
  // Counted once the car is really on the road.
  ++totalCars;
  ++run_counts.spawned;
  car->Initiate(*this, closedTrack, waypoints, next_waypoint, *player, highway, headlights_on);
}

void AI_Traffic::DecreaseCars() {
  if (totalCars > 0) --totalCars;
  ++run_counts.returned;
}

bool AI_Traffic::Enabled() {
  return traffic_enabled;
}

void AI_Traffic::SetEnabled(bool on) {
  traffic_enabled = on;
}

AI_Traffic::Totals AI_Traffic::RunTotals() {
  Totals t;
  t.spawned = run_counts.spawned;
  t.returned = run_counts.returned;
  if (const engine::Engine* e = engine::Engine::Current())
    for (const AI_Traffic* s : e->FindObjectsOfType<AI_Traffic>(true)) t.on_road += s->totalCars;
  return t;
}

}  // namespace game
