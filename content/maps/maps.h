#pragma once
// Turns the city layouts (kb_city) into the asset tree: per map the "Maps/" template with its
// road meshes, the "MapsTXT/" piece list, the "Routes/" templates with their "RoutePaths/"
// data, the "FreeRide/" and "Multiplayer_Maps/" templates and the "UI/Maps/" picture of each
// career map; plus the shared map materials. Every template is checked against the components' reflection tables before it
// is written; a template that fails is reported through the writer and not written.
#include <cstdint>
#include <string>
#include <vector>

#include "content/city/map_data.h"
#include "content/content_writer.h"
#include "engine/assets/json.h"

namespace content {

// What the menus show of a career map: its routes, with their stops, time and weather.
struct RouteSummary {
  int number = 0;
  int stops = 0;
  int seconds = 0;     // the time the route allows, all legs together
  float length_m = 0;  // along its road path
  int weather = 0;
  bool tutorial = false;
};
struct MapSummary {
  int number = 0;
  std::string character;
  std::vector<RouteSummary> routes;  // in route order
};

// Writes every map; returns the summaries of the career maps 0..12, in map order.
std::vector<MapSummary> WriteMaps(ContentWriter& out, std::uint64_t seed);
// Every resource path WriteMaps writes that the game loads: "Maps/", "MapsTXT/", "Routes/",
// "RoutePaths/", "FreeRide/" and "Multiplayer_Maps/" (the route set of each map is the same
// for every seed).
std::vector<std::string> MapPaths();

namespace maps {

// One file of a map: a template (checked, written as JSON), or raw text with its extension.
struct MapFile {
  std::string path;
  bool is_template = false;
  engine::Json data;      // templates
  std::string extension;  // ".mesh", ".txt" for the rest
  std::string text;
};

// Every file of one map, in a fixed order.
std::vector<MapFile> BuildMapFiles(const city::MapData& map);
// The resource paths of a map that the game loads.
std::vector<std::string> GamePaths(const city::MapData& map);

}  // namespace maps
}  // namespace content
