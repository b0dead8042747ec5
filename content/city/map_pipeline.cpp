#include "content/city/map_design.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/city/crossing_builder.h"
#include "content/city/markings.h"
#include "content/city/route_builder.h"

namespace city {
namespace {

constexpr float kChunk = 250.0f;  // side of the square each placeholder group covers

void CheckSections(const RoadGraph& graph, std::vector<std::string>& problems) {
  for (size_t e = 0; e < graph.edges().size(); ++e) {
    const RoadEdge& edge = graph.edge(static_cast<int>(e));
    if (edge.SectionEnd(true) - edge.SectionStart(true) < 6.0f) {
      problems.push_back("edge " + std::to_string(e) +
                         " is too short for the junctions at its ends (" +
                         std::to_string(edge.length) + " m)");
    }
  }
}

void AssignGroups(MapData& map) {
  std::map<std::pair<int, int>, int> index;
  for (Placement& p : map.placements) {
    const std::pair<int, int> key{static_cast<int>(std::floor(p.pos.x / kChunk)),
                                  static_cast<int>(std::floor(p.pos.z / kChunk))};
    const auto [it, added] = index.try_emplace(key, static_cast<int>(map.groups.size()));
    if (added) {
      map.groups.push_back({"Chunk_" + std::to_string(key.first) + "_" + std::to_string(key.second),
                            {(key.first + 0.5f) * kChunk, 0.0f, (key.second + 0.5f) * kChunk}});
    }
    p.group = it->second;
  }
}

void ComputeBounds(MapData& map) {
  Vec3 lo{1e30f}, hi{-1e30f};
  const auto grow = [&](const Vec3& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  for (const RoadEdge& e : map.roads.edges()) {
    for (const Vec3& p : e.centre) grow(p);
  }
  for (const Placement& p : map.placements) grow(p.pos);
  for (const Railway& r : map.railways) {
    for (const Vec3& p : r.track) grow(p);
  }
  for (const WaterArea& w : map.water) {
    grow(w.min);
    grow(w.max);
  }
  const Vec3 margin{40.0f, 0.0f, 40.0f};
  map.bounds = {lo - margin, hi + margin};
}

std::vector<std::string> PieceList(const std::vector<Placement>& placements) {
  std::set<std::string> names;
  for (const Placement& p : placements) names.insert(p.piece);
  return {names.begin(), names.end()};
}

std::string RouteName(int map, int route, bool tutorial) {
  if (tutorial) return "map0/route0_tutorial";
  return "map" + std::to_string(map) + "/route" + std::to_string(route);
}

void BuildRoutes(const MapDesign& design, const RouteContext& ctx,
                 const std::vector<LanePos>& sites, engine::RandomSource& rng, MapData& map) {
  const RoutePlan& plan = design.routes;
  for (int r = 0; r < plan.count; ++r) {
    RouteRequest req;
    req.number = plan.first_number + r;
    req.name = RouteName(design.number < 0 ? 0 : design.number, req.number, plan.tutorial);
    req.stops = 1 + rng.Range(plan.stops_min, plan.stops_max + 1);
    req.weather = r < static_cast<int>(plan.weathers.size()) ? plan.weathers[r] : 0;
    req.leg_min = plan.leg_min;
    req.leg_max = plan.leg_max;
    req.min_lights = plan.min_lights;
    req.finish = plan.terminus;
    map.routes.push_back(BuildRoute(ctx, sites, req, rng, map.problems));
  }
  // The tutorial leads on to map 0's own routes; every other map's last route ends the map.
  if (!plan.tutorial && !map.routes.empty()) map.routes.back().last_route_on_map = true;
}

void AddSpawnContent(const MapDesign& design, const RouteContext& ctx,
                     const std::vector<LanePos>& sites, engine::RandomSource& rng, MapData& map) {
  if ((design.free_ride || design.multiplayer) && sites.empty()) {
    map.problems.push_back("no kerb-side place for a spawn point on any street");
    return;
  }
  if (design.free_ride) {
    map.free_ride = FreeRideData{SpreadSpawnPoints(ctx.graph, sites, 1, rng).front()};
  }
  if (design.multiplayer) {
    MultiplayerData mp;
    std::vector<LanePos> spawn_sites;
    mp.spawn_points = SpreadSpawnPoints(ctx.graph, sites, 8, rng, &spawn_sites);
    RouteRequest req;
    req.name = "mp_map" + std::to_string(design.number);
    req.stops = 6;
    req.stop_placeholder = req.last_placeholder = kMultiplayerStopPlaceholder;
    mp.route = BuildRoute(ctx, sites, req, rng, map.problems);
    for (size_t k = 0; k < spawn_sites.size(); ++k)
      mp.lead_ins.push_back(LeadInRoute(ctx, mp.route, spawn_sites[k],
                                        req.name + "/spawn" + std::to_string(k), map.problems));
    map.multiplayer = std::move(mp);
  }
}

// Keeps the pavement behind every stop free for its shelter.
void ReserveStops(const RoadGraph& roads, const MapData& map, Reservations& reserved) {
  const auto reserve = [&](const RouteData& route) {
    for (const RouteStop& stop : route.stops) {
      const RoadEdge& e = roads.edge(stop.edge);
      const float fs = stop.forward ? stop.s : e.length - stop.s;
      reserved.Reserve(stop.edge, fs - 10.0f, fs + 10.0f, stop.forward ? 1 : -1);
    }
  };
  for (const RouteData& route : map.routes) reserve(route);
  if (map.multiplayer) reserve(map.multiplayer->route);
}

void AddScenery(const MapDesign& design, const RoadGraph& roads, const Reservations& reserved,
                engine::RandomSource& rng, MapData& map) {
  std::vector<Polyline> tracks;
  for (const Railway& r : map.railways) tracks.push_back(r.track);
  const RoadIndex index(roads, tracks);
  SceneryBuilder scenery(roads, design.terrain, index, reserved, map.water, design.palette, rng);
  for (const Landmark& l : design.landmarks) scenery.AddLandmark(l, map.problems);
  for (const Park& p : design.parks) scenery.AddPark(p);
  scenery.AddBuildings(design.buildings);
  scenery.AddFurniture(design.furniture);
  scenery.AddSigns(map.junctions, map.crossings, map.level_crossings);
  scenery.AddHighwayFurniture();
  scenery.AddRailFences(map.railways, map.level_crossings);
  scenery.AddBirdSpots(design.bird_spots);
  map.plots = std::move(scenery.plots());
  map.placements = std::move(scenery.placements());
  for (const Placement& p : map.placements) {
    if (!FindPiece(p.piece)) map.problems.push_back("placeholder " + p.piece + " names no piece");
  }
  AssignGroups(map);
  map.pieces = PieceList(map.placements);
}

}  // namespace

MapData BuildMap(MapDesign design, engine::RandomSource& rng) {
  MapData map;
  map.number = design.number;
  map.name = design.number == kTutorial ? "tutorial" : "map" + std::to_string(design.number);
  map.character = design.character;
  map.piece_list_name = "MapsTXT/" + map.name;
  map.asphalt_texture = design.asphalt_texture;
  map.grass_texture = design.grass_texture;
  for (const std::string& name : design.palette) {
    if (const PaletteColour* c = FindColour(name)) {
      map.palette.push_back(*c);
    } else {
      map.problems.push_back("palette colour " + name + " is not a building colour");
    }
  }
  map.water = design.water;

  RoadGraph& roads = design.roads;
  roads.Connect(design.terrain);
  const std::vector<bool> lit = ChooseLitNodes(roads, design.lights);
  roads.ComputeTrims(lit);
  CheckSections(roads, map.problems);
  map.junctions = BuildJunctions(roads, lit);

  Reservations reserved;
  for (const Polyline& track : design.railways) {
    Railway r;
    for (const Vec3& p : track) r.track.push_back(design.terrain.Ground(p));
    map.railways.push_back(std::move(r));
  }
  map.level_crossings = BuildLevelCrossings(roads, map.railways, reserved, map.problems);
  map.crossings = PlaceCrossings(roads, design.crossings, reserved, rng);
  map.markings = BuildMarkings(roads, map.junctions, map.crossings);

  TrafficResult traffic = BuildContainers(roads, design.traffic, rng, map.problems);
  map.waypoints = std::move(traffic.containers);
  map.indicators = BuildIndicators(roads, traffic.paths);
  map.lane_checks = BuildLaneChecks(roads, map.junctions);

  const RouteContext ctx{roads, map.junctions, map.crossings, map.level_crossings};
  const std::vector<LanePos> sites = StopSites(roads, reserved);
  BuildRoutes(design, ctx, sites, rng, map);
  AddSpawnContent(design, ctx, sites, rng, map);
  ReserveStops(roads, map, reserved);
  AddScenery(design, roads, reserved, rng, map);

  map.roads = std::move(roads);
  map.terrain = std::move(design.terrain);
  ComputeBounds(map);
  return map;
}

}  // namespace city
