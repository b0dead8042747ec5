#include "content/maps/map_template.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "content/maps/ground_bumps.h"
#include "content/maps/json_objects.h"
#include "content/maps/level_crossing_template.h"
#include "content/maps/map_materials.h"
#include "content/maps/road_surfaces.h"
#include "game/names/layers.h"

namespace content::maps {
namespace {

using city::Vec3;

constexpr float kHeadHeight = 3.6f;  // middle lamp above the pavement

// The trigger box of a head in the head's own frame: the world box's corners seen from the
// pole, enclosed in a box along the pole's axes (the two agree up to quarter turns).
Json HeadTrigger(const city::LightHead& h) {
  const city::Box& b = h.trigger.box;
  const Vec3 r = city::Right(b.yaw) * b.half.x, f = city::Forward(b.yaw) * b.half.z;
  Vec3 lo(1e9f), hi(-1e9f);
  for (const float sr : {-1.0f, 1.0f})
    for (const float sf : {-1.0f, 1.0f}) {
      const Vec3 p = LocalPoint(b.centre + r * sr + f * sf, h.pole.pos, h.pole.yaw);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  lo.y = b.centre.y - h.pole.pos.y - b.half.y;
  hi.y = b.centre.y - h.pole.pos.y + b.half.y;
  return BoxCollider((lo + hi) * 0.5f, hi - lo, true);
}

// One lamp of a head: a box showing its unlit material, with the lamp component that
// switches it between lit and unlit.
Json Lamp(const std::string& name, float height, const char* lit, const char* unlit) {
  Json o = VisualBox(name, {0, height, 0.22f}, {0.22f, 0.22f, 0.04f}, unlit, false);
  AddComponent(o, {{"type", "VehicleLight"}, {"matOn", lit}, {"matOff", unlit}});
  return o;
}

Json LightHead(const city::LightHead& h, size_t index, const Vec3& origin,
               const std::string& path) {
  Json o = Placed(HeadName(index), h.pole.pos - origin, h.pole.yaw);
  o["tag"] = city::kTagLightOff;
  AddChild(o, VisualBox("Pole", {0, kHeadHeight * 0.5f, 0}, {0.14f, kHeadHeight + 0.6f, 0.14f},
                        kPole, true));
  AddChild(o, VisualBox("Housing", {0, kHeadHeight, 0.1f}, {0.36f, 1.05f, 0.22f}, kPole, true));
  // Lamps switch on and off, so they are not part of the static batch. Each starts dark; the
  // junction lights one of them as soon as it runs.
  AddChild(o, Lamp("Red", kHeadHeight + 0.32f, kLampRed, kLampRedOff));
  AddChild(o, Lamp("Yellow", kHeadHeight, kLampYellow, kLampYellowOff));
  AddChild(o, Lamp("Green", kHeadHeight - 0.32f, kLampGreen, kLampGreenOff));
  o["components"] = Json::array({{{"type", "SemaforPart"},
                                  {"reds", Json::array({Ref(path + "/Red")})},
                                  {"yellows", Json::array({Ref(path + "/Yellow")})},
                                  {"greens", Json::array({Ref(path + "/Green")})}},
                                 HeadTrigger(h)});
  return o;
}

Json Junctions(const city::MapData& map) {
  Json group = {{"name", kJunctionsGroup}, {"children", Json::array()}};
  for (size_t j = 0; j < map.junctions.size(); ++j) {
    const city::Junction& jn = map.junctions[j];
    if (!jn.has_lights || jn.heads.empty()) continue;
    const std::string path = std::string(kJunctionsGroup) + "/" + JunctionName(j);
    Json o = Placed(JunctionName(j), jn.centre);
    Json refs = Json::array();
    for (size_t h = 0; h < jn.heads.size(); ++h) {
      const std::string head_path = path + "/" + HeadName(h);
      AddChild(o, LightHead(jn.heads[h], h, jn.centre, head_path));
      refs.push_back(Ref(head_path));
    }
    o["components"] =
        Json::array({{{"type", "Semafor"}, {"greenTime", jn.green_time}, {"semafoare", refs}}});
    group["children"].push_back(std::move(o));
  }
  return group;
}

Json Crossings(const city::MapData& map) {
  Json group = {{"name", "Crossings"}, {"children", Json::array()}};
  for (size_t c = 0; c < map.crossings.size(); ++c) {
    const city::Crossing& cr = map.crossings[c];
    const std::string name = "Crossing" + std::to_string(c);
    Json o = Placed(name, cr.centre);
    Json blockers = Json::array();
    for (size_t b = 0; b < cr.blockers.size(); ++b) {
      const std::string blocker = "Blocker" + std::to_string(b);
      AddChild(o, TriggerObject(blocker, city::kTagCrossingBlocker, cr.blockers[b].box, cr.centre));
      blockers.push_back(Ref("Crossings/" + name + "/" + blocker));
    }
    o["components"] = Json::array({{{"type", "CrossingSignal"},
                                    {"blockers", blockers},
                                    {"go_seconds", Num(cr.go_seconds)},
                                    {"stop_seconds", Num(cr.stop_seconds)},
                                    {"phase_offset", Num(cr.phase_offset)}}});
    for (size_t s = 0; s < cr.signals.size(); ++s) {
      Json sig =
          Placed("Signal" + std::to_string(s), cr.signals[s].pos - cr.centre, cr.signals[s].yaw);
      AddChild(sig, VisualBox("Pole", {0, 1.3f, 0}, {0.1f, 2.6f, 0.1f}, kPole, true));
      AddChild(sig, VisualBox("Lamp", {0, 2.45f, 0.08f}, {0.25f, 0.45f, 0.12f}, kPole, true));
      AddChild(o, std::move(sig));
    }
    group["children"].push_back(std::move(o));
  }
  return group;
}

Json Traffic(const city::MapData& map, std::vector<std::string>& paths) {
  Json group = {{"name", kTrafficGroup}, {"children", Json::array()}};
  std::set<std::string> used;
  for (size_t i = 0; i < map.waypoints.size(); ++i) {
    const city::WaypointContainer& w = map.waypoints[i];
    std::string name = w.name.empty() ? "Waypoints" : w.name;
    if (!used.insert(name).second) name.append("_").append(std::to_string(i));
    used.insert(name);
    Json o = {{"name", name},
              {"components", Json::array({{{"type", "DrawWaypoints"},
                                           {"closed", w.closed},
                                           {"max_cars", w.max_cars},
                                           {"Highway", w.Highway},
                                           {"AllowTrucks", w.AllowTrucks}}})},
              {"children", Json::array()}};
    for (size_t k = 0; k < w.waypoints.size(); ++k)
      o["children"].push_back(Placed("Waypoint" + std::to_string(k), w.waypoints[k]));
    paths.push_back(std::string(kTrafficGroup) + "/" + name);
    group["children"].push_back(std::move(o));
  }
  return group;
}

Json Indicators(const city::MapData& map) {
  Json group = {{"name", "Indicators"}, {"children", Json::array()}};
  for (size_t i = 0; i < map.indicators.size(); ++i)
    group["children"].push_back(TriggerObject("Indicator" + std::to_string(i),
                                              map.indicators[i].tag, map.indicators[i].box));
  return group;
}

Json LaneChecks(const city::MapData& map) {
  Json group = {{"name", "LaneChecks"}, {"children", Json::array()}};
  for (size_t i = 0; i < map.lane_checks.size(); ++i) {
    const city::LaneCheck& lc = map.lane_checks[i];
    const std::string name = "LaneCheck" + std::to_string(i);
    Json o = {{"name", name}};
    Json start = TriggerObject("Start", city::kTagStartLaneCheck, lc.start.box);
    AddComponent(start, {{"type", "CheckLane"}, {"lane", Ref("LaneChecks/" + name + "/Lane")}});
    AddChild(o, std::move(start));
    Json lane = TriggerObject("Lane", "", lc.lane);
    AddComponent(lane, {{"type", "Lane"}, {"occupied", false}});
    AddChild(o, std::move(lane));
    for (size_t k = 0; k < lc.checks.size(); ++k)
      AddChild(o,
               TriggerObject("Check" + std::to_string(k), city::kTagLaneCheck, lc.checks[k].box));
    group["children"].push_back(std::move(o));
  }
  return group;
}

std::vector<Json> Groups(const city::MapData& map) {
  std::vector<Json> objects;
  for (size_t g = 0; g < map.groups.size(); ++g) {
    Json o = Placed(map.groups[g].name.empty() ? "Group" + std::to_string(g) : map.groups[g].name,
                    map.groups[g].centre);
    o["components"] = Json::array({{{"type", "FastLoader"}}});
    o["children"] = Json::array();
    objects.push_back(std::move(o));
  }
  for (const city::Placement& p : map.placements) {
    if (p.group < 0 || p.group >= static_cast<int>(objects.size())) continue;
    Json ph = Placed(p.piece, p.pos - map.groups[static_cast<size_t>(p.group)].centre, p.yaw);
    if (p.scale != Vec3(1.0f)) ph["scale"] = V3(p.scale);
    objects[static_cast<size_t>(p.group)]["children"].push_back(std::move(ph));
  }
  return objects;
}

Json Roads(const std::vector<MapMesh>& meshes) {
  Json group = {{"name", "Roads"}, {"children", Json::array()}};
  for (size_t i = 0; i < meshes.size(); ++i) {
    const std::string& p = meshes[i].path;
    group["children"].push_back(
        {{"name", p.substr(p.find_last_of('/') + 1)},
         {"components", Json::array({{{"type", "MeshFilter"}, {"mesh", p}},
                                     {{"type", "MeshRenderer"},
                                      {"materials", Json::array({meshes[i].material})},
                                      {"isStatic", true}}})}});
  }
  return group;
}

// What the wheels stand on: the road surface level over the whole map and its margin. A
// flat map needs one box whose top is the road; a map with hills gets the height grid as a
// triangle mesh. It stays on the ground layer, which the bus's crash reporting ignores.
Json GroundCollider(const city::MapData& map) {
  constexpr float margin = 250.0f;
  const float x0 = map.bounds.min.x - margin, x1 = map.bounds.max.x + margin;
  const float z0 = map.bounds.min.z - margin, z1 = map.bounds.max.z + margin;
  Json ground = {{"name", "GroundCollider"}, {"components", Json::array()}};
  const city::Terrain& t = map.terrain;
  if (t.heights.empty() || t.MaxHeight() - t.MinHeight() < 0.01f) {
    const float top = t.heights.empty() ? 0.0f : t.MaxHeight();
    ground["components"].push_back(BoxCollider({(x0 + x1) * 0.5f, top - 0.5f, (z0 + z1) * 0.5f},
                                               {x1 - x0, 1.0f, z1 - z0}, false));
    return ground;
  }
  // Twice the height grid's cell keeps the mesh small; roads are built on the same
  // interpolated heights, so the difference under a wheel is a few centimetres.
  const float step = std::max(t.cell * 2.0f, 10.0f);
  const int nx = static_cast<int>(std::ceil((x1 - x0) / step)) + 1;
  const int nz = static_cast<int>(std::ceil((z1 - z0) / step)) + 1;
  Json vertices = Json::array();
  for (int iz = 0; iz < nz; ++iz)
    for (int ix = 0; ix < nx; ++ix) {
      const float x = std::min(x0 + ix * step, x1), z = std::min(z0 + iz * step, z1);
      vertices.push_back(V3({x, t.HeightAt(x, z), z}));
    }
  Json triangles = Json::array();
  for (int iz = 0; iz + 1 < nz; ++iz)
    for (int ix = 0; ix + 1 < nx; ++ix) {
      const int a = iz * nx + ix, b = a + nx, c = b + 1, d = a + 1;
      for (int i : {a, b, c, a, c, d}) triangles.push_back(i);
    }
  ground["components"].push_back(
      {{"type", "MeshCollider"}, {"vertices", vertices}, {"triangles", triangles}});
  return ground;
}

// The ground as a terrain: its size and the tiles of its two grass layers, for the terrain
// shader's inputs (bump maps, a faint sheen).
Json GroundTerrain(const city::MapData& map) {
  const GroundArea g = GroundOf(map);
  const int own = TextureIndex(map.grass_texture);
  const Json tile = Json::array({kGrassTile, kGrassTile});
  const Json patch = Json::array({kPatchGrassTile, kPatchGrassTile});
  return {{"name", "Terrain"},
          {"components",
           Json::array({{{"type", "Terrain"},
                         {"size", {Num(g.width()), 600, Num(g.length())}},
                         {"layers", Json::array({{{"tileSize", tile}}, {{"tileSize", patch}}})}},
                        {{"type", "TerrainNormalMap"},
                         {"bumpMaps", Json::array({kGrassBumps[own], kGrassBumps[1 - own]})},
                         {"specularPowers", Json::array({0.08, 0.05})},
                         {"specularColor", {0.1, 0.11, 0.08, 1}}}})}};
}

}  // namespace

std::string JunctionName(size_t junction) {
  return "Junction" + std::to_string(junction);
}
std::string HeadName(size_t head) {
  return "Head" + std::to_string(head);
}

engine::Json BuildMapTemplate(const city::MapData& map, const std::vector<MapMesh>& meshes) {
  std::vector<std::string> waypoint_paths;
  Json traffic = Traffic(map, waypoint_paths);
  Json waypoint_refs = Json::array();
  for (const std::string& p : waypoint_paths) waypoint_refs.push_back(Ref(p));
  const int asphalt = TextureIndex(map.asphalt_texture);
  const int grass = TextureIndex(map.grass_texture);
  // Both texture slots hold this map's choice, so the roads keep it whichever slot the
  // changer picks for the map number.
  Json root = {
      {"name", map.name},
      {"components", Json::array({{{"type", "Map"},
                                   {"waypoints", waypoint_refs},
                                   {"min_traffic_spawn_dist", Num(map.min_traffic_spawn_dist)},
                                   {"max_traffic_spawn_dist", Num(map.max_traffic_spawn_dist)}},
                                  {{"type", "TextureChanger"},
                                   {"asphalt0", kAsphaltTextures[asphalt]},
                                   {"asphalt1", kAsphaltTextures[asphalt]},
                                   {"grass0", kGrassTextures[grass]},
                                   {"grass1", kGrassTextures[grass]},
                                   {"asphalt_mats", Json::array({kAsphaltMaterials[asphalt]})},
                                   {"grass_mat", kGrassMaterials[grass]}}})},
      {"children", Json::array()}};
  auto& kids = root["children"];
  kids.push_back(Roads(meshes));
  kids.push_back(GroundTerrain(map));
  kids.push_back(GroundCollider(map));
  kids.push_back(Junctions(map));
  kids.push_back(Crossings(map));
  kids.push_back(LevelCrossings(map));
  kids.push_back(std::move(traffic));
  kids.push_back(Indicators(map));
  kids.push_back(LaneChecks(map));
  for (Json& g : Groups(map)) kids.push_back(std::move(g));
  return root;
}

}  // namespace content::maps
