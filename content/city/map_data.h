#pragma once
// Everything the generator knows about one map: roads, road features, scenery, routes and
// the free-ride and multiplayer content. Plain data; the template step turns it into the
// "Maps/", "MapsTXT/", "Routes/", "FreeRide/" and "Multiplayer_Maps/" assets.
#include <optional>
#include <string>
#include <vector>

#include "content/city/features.h"
#include "content/city/pieces.h"
#include "content/city/road_graph.h"
#include "content/city/terrain.h"
#include "game/names/fleet.h"

namespace city {

inline constexpr int kTutorial = -1;  // map number of the tutorial district
inline constexpr int kMapCount = game::fleet::kMapCount;  // career maps 0..12

// A placeholder: an object named after its piece, replaced in its first frame by the
// "Prefabs/" template of that name at this position, heading and scale.
struct Placement {
  std::string piece;
  Vec3 pos{0.0f};
  float yaw = 0;
  Vec3 scale{1.0f};
  int group = 0;  // index into MapData::groups
};

// A map object that holds placeholders and carries a `FastLoader`.
struct PlacementGroup {
  std::string name;
  Vec3 centre{0.0f};
};

// A building plot: the footprint given to one building, its front facing the road.
struct Plot {
  Vec3 centre{0.0f};
  float yaw = 0;  // the building's front faces this way
  float width = 0, depth = 0;
  int storeys = 1;
  int placement = -1;  // the building standing on it
};

// Open water below the ground (the waterfront's harbour basin).
struct WaterArea {
  Vec3 min{0.0f}, max{0.0f};
  float level = -1.5f;
};

struct Bounds {
  Vec3 min{0.0f}, max{0.0f};
};

// Weather presets, as the `Weather` enumeration numbers them.
inline constexpr const char* kWeatherNames[8] = {"day_sunny",  "day_rainy",   "day_snow",
                                                 "day_foggy",  "nigh_starry", "night_rainy",
                                                 "night_snow", "night_fog"};
inline bool IsNight(int weather) {
  return weather >= 4;
}

inline constexpr const char* kStopPlaceholder = "Bus_Stop";
inline constexpr const char* kFinishPlaceholder = "Bus_Stop_Finish";
inline constexpr const char* kMultiplayerStopPlaceholder = "Bus_Stop_MP";

// A bus stop of a route: the placeholder stands on the kerb line facing the direction of
// travel (the pavement is on its right, +x); the bus stops on `lane_pos` in the kerb lane.
struct RouteStop {
  std::string placeholder;  // "Bus_Stop", "Bus_Stop_Finish" or "Bus_Stop_MP"
  Pose pose;
  Vec3 lane_pos{0.0f};
  int edge = -1;
  bool forward = true;
  float s = 0;          // along the edge in the direction of travel
  int path_index = -1;  // the point of the route path at the stop
  float path_s = 0;     // distance along the route path
};

enum class PathMarkKind { Stop, Light, Crossing, LevelCrossing };
const char* PathMarkKindName(PathMarkKind kind);

// Something the demo driver meets along a route path.
struct PathMark {
  PathMarkKind kind = PathMarkKind::Stop;
  int index = 0;  // path point at (or just past) the mark
  float s = 0;    // distance along the path
  int ref = -1;   // stop number, junction, crossing or level crossing index
  int sub = -1;   // light head index within the junction
};

// The road path of a route: lane centres from the spawn point through every stop.
struct RoutePath {
  Polyline points;
  std::vector<float> s;         // distance along the path at each point
  std::vector<PathMark> marks;  // ordered by s
};

// A route (`Route`): "Routes/" + name.
struct RouteData {
  int number = 0;
  std::string name;  // "map3/route2", "map0/route0_tutorial"
  Pose spawn;        // the "SpawnPoint" object
  std::vector<RouteStop> stops;
  std::vector<int> stations_time;  // seconds, one per stop: entry k is the leg to stop k
  int weather = 0;
  bool AI_Traffic_Lights_On = false;
  bool last_route_on_map = false;
  RoutePath path;
};

// "FreeRide/" + map name.
struct FreeRideData {
  Pose spawn;  // the "SpawnPoint" object
};

// "Multiplayer_Maps/mp_map" + N: the `MultiplayerMain` spawn points and a route of
// "Bus_Stop_MP" stops.
struct MultiplayerData {
  std::vector<Pose> spawn_points;
  RouteData route;
  // The road from each spawn point onto the route ("RoutePaths/mp_mapN/spawnK"), for the
  // demo driver.
  std::vector<RouteData> lead_ins;
};

struct MapData {
  int number = 0;    // 0..12, or kTutorial
  std::string name;  // "map" + number, or "tutorial"
  std::string character;
  std::string piece_list_name;  // "MapsTXT/" + name

  int asphalt_texture = 0;  // which of the two asphalt textures the roads use
  int grass_texture = 0;
  std::vector<PaletteColour> palette;  // building colours of this map
  Terrain terrain;
  Bounds bounds;
  std::vector<WaterArea> water;

  RoadGraph roads;
  std::vector<Junction> junctions;
  std::vector<Crossing> crossings;
  std::vector<Railway> railways;
  std::vector<LevelCrossing> level_crossings;
  std::vector<Marking> markings;

  // Traffic (`Map.waypoints` lists the containers in this order).
  std::vector<WaypointContainer> waypoints;
  float min_traffic_spawn_dist = 100;
  float max_traffic_spawn_dist = 250;
  std::vector<Trigger> indicators;  // "traffic_blinkL", "traffic_blinkR", "traffic_blinkStop"
  std::vector<LaneCheck> lane_checks;

  std::vector<Plot> plots;
  std::vector<PlacementGroup> groups;
  std::vector<Placement> placements;
  std::vector<std::string> pieces;  // the piece list, in list order

  std::vector<RouteData> routes;
  std::optional<FreeRideData> free_ride;
  std::optional<MultiplayerData> multiplayer;

  // Anything the generator could not build as designed, naming what and where.
  std::vector<std::string> problems;
};

}  // namespace city
