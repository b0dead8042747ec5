#pragma once
// Where the special cars of the career routes drive. A few routes carry a police car or an
// escort car (PatrolRequests); each car patrols a loop of its own round the city's blocks:
// along a street the route drives, against the route's direction so that the car meets the
// bus rather than catching it up, then back to that street by the kerb lanes of the streets
// around (the shortest such way round that fits). The loop never runs along the route's own
// lane, keeps clear of the route's stops, its start and the railway level crossings, runs on
// town streets only (no highways or slip roads) and turns no tighter than the car takes at
// its curve speed (which rules out most right turns at junctions, so the loops mostly run
// anticlockwise). The car takes the first of the route's streets that has room for such a
// loop, so that the bus meets it early. Its waypoints repeat the loop for as many laps as a
// slow drive of the route takes.
#include <optional>
#include <string>
#include <vector>

#include "content/city/lane_path.h"
#include "content/city/map_data.h"

namespace content::police {

enum class SpecialKind { Police, Escort };

// A career route that carries a special car. A bus that crawls within 15 m of a police car
// is caught, even waiting at a red light as the police passes, which on most routes happens
// sooner or later; the police routes are ones a careful driver (the demo driver) completes.
struct PatrolRequest {
  int map = 0;
  int route = 0;
  SpecialKind kind = SpecialKind::Police;
};
const std::vector<PatrolRequest>& PatrolRequests();

struct Patrol {
  SpecialKind kind = SpecialKind::Police;
  city::Pose start;                   // where the car stands at the start, facing waypoint 1
  std::vector<city::Vec3> waypoints;  // lap after lap
  int lap_points = 0;                 // waypoints in one lap
  float lap_length = 0;               // m
};

// Distances of the placement.
inline constexpr float kPatrolSpacing = 5.0f;    // m between waypoints
inline constexpr float kClearOfStops = 30.0f;    // m from a stop's lane point or the start
inline constexpr float kClearOfRailway = 25.0f;  // m from a level crossing
inline constexpr float kMinLap = 150.0f, kMaxLap = 1200.0f;
// m: the tightest turn a loop may take; the car's tyres hold it at its 10 m/s curve speed
// with grip to spare, where a kerb-lane right turn at a junction (about 6 m) throws it off.
inline constexpr float kMinTurnRadius = 9.0f;

// The patrols of one route, in request order; a request that finds no loop is named in
// `problems` and left out.
std::vector<Patrol> PatrolsOf(const city::MapData& map, const city::RouteData& route,
                              std::vector<std::string>& problems);

// The shortest loop that starts on one directed street and meets the rules above, if there
// is one.
std::optional<Patrol> LoopFrom(const city::MapData& map, const city::RouteData& route,
                               const city::DirEdge& street, SpecialKind kind);

// The streets of a route in the order it drives them: directed edges whose kerb lane the
// route's path follows over their whole length.
std::vector<city::DirEdge> RouteStreets(const city::MapData& map, const city::RouteData& route);

}  // namespace content::police
