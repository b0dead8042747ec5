#pragma once
// Career, tutorial and multiplayer routes: a spawn point, bus stops at the kerb in the
// order the bus reaches them, the time allowed for every leg, and the lane-centre road path
// from the spawn point through every stop for the demo driver.
#include <optional>
#include <string>
#include <vector>

#include "content/city/lane_path.h"
#include "content/city/map_data.h"
#include "content/city/reservations.h"
#include "engine/core/random.h"

namespace city {

// Time allowed for a leg: its length at an easy pace plus the time it takes to pull in and
// serve the stop, rounded up to 5 seconds.
inline constexpr float kEasyPace = 6.0f;  // m/s, about 22 km/h with lights and turns
inline constexpr float kStopSeconds = 20.0f;
int LegSeconds(float length);

struct RouteContext {
  const RoadGraph& graph;
  const std::vector<Junction>& junctions;
  const std::vector<Crossing>& crossings;
  const std::vector<LevelCrossing>& level_crossings;
};

// Kerb-lane positions where a bus stop fits: on streets, clear of node areas, crossings and
// level crossings, on an edge that leads on.
std::vector<LanePos> StopSites(const RoadGraph& graph, const Reservations& reserved);

struct RouteRequest {
  int number = 0;
  std::string name;
  int stops = 5;  // including the last
  std::string stop_placeholder = kStopPlaceholder;
  std::string last_placeholder = kFinishPlaceholder;
  int weather = 0;
  float leg_min = 250, leg_max = 600;
  int min_lights = 2;             // light junctions the path should pass
  std::optional<LanePos> finish;  // a fixed last stop (a terminus)
};

// Builds the route, trying a few choices of stops to meet `min_lights`; reports a route
// that cannot be built in `problems` and returns it empty.
RouteData BuildRoute(const RouteContext& ctx, const std::vector<LanePos>& sites,
                     const RouteRequest& request, engine::RandomSource& rng,
                     std::vector<std::string>& problems);

// Poses on the kerb lane at `count` sites spread over the map (spawn points); the sites
// chosen go to `chosen` when it is given.
std::vector<Pose> SpreadSpawnPoints(const RoadGraph& graph, const std::vector<LanePos>& sites,
                                    int count, engine::RandomSource& rng,
                                    std::vector<LanePos>* chosen = nullptr);

// The road from a spawn point onto a route: the lane path from `from` to the route's first
// stop, then the route's own path through every stop, with the marks the demo driver needs.
// Reports a spawn point with no road to the first stop in `problems` and returns a route
// without stops.
RouteData LeadInRoute(const RouteContext& ctx, const RouteData& route, const LanePos& from,
                      const std::string& name, std::vector<std::string>& problems);
Pose SpawnPose(const RoadGraph& graph, const LanePos& at);

}  // namespace city
