#include "content/maps/maps.h"

#include <algorithm>
#include <cstdlib>
#include <future>

#include "content/city/city.h"
#include "content/maps/ground_bumps.h"
#include "content/maps/map_materials.h"
#include "content/maps/map_picture.h"
#include "content/maps/map_template.h"
#include "content/maps/road_surfaces.h"
#include "content/maps/route_templates.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"

namespace content {
namespace maps {
namespace {

std::string MaterialShortName(const std::string& material) {
  return material.substr(material.find_last_of('/') + 1);
}

MapFile Template(std::string path, engine::Json data) {
  MapFile f;
  f.path = std::move(path);
  f.is_template = true;
  f.data = std::move(data);
  return f;
}

MapFile Text(std::string path, std::string extension, std::string text) {
  MapFile f;
  f.path = std::move(path);
  f.extension = std::move(extension);
  f.text = std::move(text);
  return f;
}

}  // namespace

std::vector<MapFile> BuildMapFiles(const city::MapData& map) {
  std::vector<MapFile> files;
  std::vector<MapMesh> meshes;
  const MeshBatches batches = BuildRoadSurfaces(map);
  for (const auto& [key, builder] : batches.batches()) {
    if (builder.empty()) continue;
    const std::string path = "Meshes/Maps/" + map.name + "/" + MaterialShortName(key.material) +
                             "_" + std::to_string(key.ax) + "_" + std::to_string(key.az);
    meshes.push_back({path, key.material});
    files.push_back(Text(path, ".mesh", builder.ToJson().dump() + "\n"));
  }
  files.push_back(Template("Maps/" + map.name, BuildMapTemplate(map, meshes)));
  files.push_back(Text("MapsTXT/" + map.name, ".txt", city::PieceListText(map)));
  for (const city::RouteData& r : map.routes) {
    files.push_back(Template("Routes/" + r.name, BuildRouteTemplate(map, r)));
    files.push_back(Text("RoutePaths/" + r.name, ".txt", BuildRoutePath(r).dump(1) + "\n"));
  }
  if (map.free_ride)
    files.push_back(Template("FreeRide/" + map.name, BuildFreeRideTemplate(map, *map.free_ride)));
  if (map.multiplayer) {
    files.push_back(Template("Multiplayer_Maps/mp_" + map.name,
                             BuildMultiplayerTemplate(map, *map.multiplayer)));
    for (const city::RouteData& r : map.multiplayer->lead_ins)
      files.push_back(Text("RoutePaths/" + r.name, ".txt", BuildRoutePath(r).dump(1) + "\n"));
  }
  return files;
}

std::vector<std::string> GamePaths(const city::MapData& map) {
  std::vector<std::string> paths = {"Maps/" + map.name, "MapsTXT/" + map.name};
  for (const city::RouteData& r : map.routes) {
    paths.push_back("Routes/" + r.name);
    paths.push_back("RoutePaths/" + r.name);
  }
  if (map.free_ride) paths.push_back("FreeRide/" + map.name);
  if (map.multiplayer) {
    paths.push_back("Multiplayer_Maps/mp_" + map.name);
    for (const city::RouteData& r : map.multiplayer->lead_ins)
      paths.push_back("RoutePaths/" + r.name);
  }
  return paths;
}

}  // namespace maps

namespace {

// The career map a route belongs to, from its name ("map3/route2"); -1 for none.
int CareerMapOf(const std::string& routeName) {
  if (routeName.rfind("map", 0) != 0) return -1;
  const int n = std::atoi(routeName.c_str() + 3);
  return n >= 0 && n < city::kMapCount ? n : -1;
}

void Summarise(const city::MapData& map, std::vector<MapSummary>& out) {
  if (map.number >= 0 && map.number < static_cast<int>(out.size()))
    out[map.number].character = map.character;
  for (const city::RouteData& r : map.routes) {
    const int m = CareerMapOf(r.name);
    if (m < 0) continue;
    RouteSummary s;
    s.number = r.number;
    s.stops = static_cast<int>(r.stops.size());
    for (int t : r.stations_time) s.seconds += t;
    s.length_m = r.path.s.empty() ? 0 : r.path.s.back();
    s.weather = r.weather;
    s.tutorial = map.number == city::kTutorial;
    out[m].routes.push_back(s);
  }
}

}  // namespace

std::vector<MapSummary> WriteMaps(ContentWriter& out, std::uint64_t seed) {
  std::vector<MapSummary> summaries(city::kMapCount);
  for (int i = 0; i < city::kMapCount; ++i) summaries[i].number = i;
  maps::WriteMapMaterials(out);
  maps::WriteGroundBumps(out, seed);
  // Each map is built on its own thread; writing stays on this one, in map order.
  struct Built {
    city::MapData map;
    std::vector<maps::MapFile> files;
    std::vector<std::uint8_t> picture;  // the menu's picture of a career map
  };
  std::vector<std::future<Built>> jobs;
  for (const int n : city::MapNumbers())
    jobs.push_back(std::async(std::launch::async, [n, seed] {
      Built b{city::GenerateMap(n, seed), {}, {}};
      b.files = maps::BuildMapFiles(b.map);
      if (n >= 0) b.picture = maps::MapPicturePng(b.map);
      return b;
    }));
  for (auto& job : jobs) {
    const auto [map, files, picture] = job.get();
    Summarise(map, summaries);
    for (const std::string& p : map.problems) engine::Log::Warning("maps: " + map.name + ": " + p);
    if (map.number >= 0) {
      if (picture.empty())
        out.AddError(maps::MapPicturePath(map.number) + ": the picture could not be encoded");
      else
        out.WriteBinary(maps::MapPicturePath(map.number), ".png", picture);
    }
    for (const maps::MapFile& f : files) {
      if (!f.is_template) {
        out.WriteBinary(f.path, f.extension,
                        std::vector<std::uint8_t>(f.text.begin(), f.text.end()));
        continue;
      }
      engine::ErrorList errors;
      if (!engine::ObjectTemplate::Parse(f.data, f.path, errors)) {
        for (const std::string& e : errors.errors()) out.AddError(e);
        continue;
      }
      out.WriteJson(f.path, f.data);
    }
  }
  for (MapSummary& m : summaries)
    std::sort(m.routes.begin(), m.routes.end(),
              [](const RouteSummary& a, const RouteSummary& b) { return a.number < b.number; });
  return summaries;
}

std::vector<std::string> MapPaths() {
  std::vector<std::string> paths;
  for (const int n : city::MapNumbers())
    for (std::string& p : maps::GamePaths(city::GenerateMap(n))) paths.push_back(std::move(p));
  return paths;
}

}  // namespace content
