#include "content/police/patrol.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace content::police {
namespace {

using city::DirEdge;
using city::LanePos;
using city::Polyline;
using city::RoadEdge;
using city::Vec3;

constexpr float kOnRoute = 1.0f;       // m: a lane point this close to the route's path is on it
constexpr float kMinStreet = 60.0f;    // m of kerb lane a patrol's own street needs
constexpr float kStreetInset = 6.0f;   // m inside the street's trims where the loop meets it
constexpr float kPatrolPace = 15.0f;   // m/s: a little faster than the cars drive on average
constexpr float kSlowDrive = 1.5f;     // a slow drive of the route takes this share more
constexpr float kSlowDriveExtra = 60;  // seconds, and this much on top
constexpr size_t kMaxLoops = 400;      // ways round a street weighed at most
constexpr int kMaxLoopEdges = 8;
constexpr int kSharedRun = 3;  // waypoints in a row on the route's lane that make a shared lane

bool TownStreet(const RoadEdge& e) {
  return e.profile.kind == city::RoadKind::Street || e.profile.kind == city::RoadKind::Avenue;
}

float Clearance(const Vec3& p, const city::RouteData& route) {
  float nearest = city::Dist2D(p, route.spawn.pos);
  for (const city::RouteStop& stop : route.stops)
    nearest = std::min(nearest, city::Dist2D(p, stop.lane_pos));
  return nearest;
}

bool ClearOfRailways(const Vec3& p, const city::MapData& map) {
  for (const city::LevelCrossing& lc : map.level_crossings)
    if (city::Dist2D(p, lc.centre) < kClearOfRailway) return false;
  return true;
}

// The index of the route path's point nearest to p (its order along the route).
size_t PathOrder(const Vec3& p, const Polyline& path) {
  size_t best = 0;
  float best_d = 1e30f;
  for (size_t i = 0; i < path.size(); ++i)
    if (const float d = city::Dist2D(p, path[i]); d < best_d) {
      best_d = d;
      best = i;
    }
  return best;
}

// Every way round from the end of `walk` back to the start of `start`, on town streets, of
// at most kMaxLoopEdges further streets and kMaxLap metres.
void Cycles(const city::RoadGraph& graph, const DirEdge& start, std::vector<DirEdge>& walk,
            float length, std::vector<std::vector<DirEdge>>& out) {
  if (out.size() >= kMaxLoops) return;
  for (const DirEdge& next : city::Successors(graph, walk.back())) {
    if (next == start) {
      out.push_back(walk);
      continue;
    }
    const RoadEdge& e = graph.edge(next.edge);
    if (!TownStreet(e) || length + e.length > kMaxLap ||
        static_cast<int>(walk.size()) > kMaxLoopEdges ||
        std::find(walk.begin(), walk.end(), next) != walk.end())
      continue;
    walk.push_back(next);
    Cycles(graph, start, walk, length + e.length, out);
    walk.pop_back();
  }
}

// The radius of the sharpest turn of a closed line (the circle through each point and its
// two neighbours).
float TightestTurn(const Polyline& lap) {
  float tightest = 1e30f;
  const size_t n = lap.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec3& a = lap[(i + n - 1) % n];
    const Vec3& b = lap[i];
    const Vec3& c = lap[(i + 1) % n];
    const float ab = city::Dist2D(a, b), bc = city::Dist2D(b, c), ca = city::Dist2D(c, a);
    const float cross = std::fabs((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x));
    if (cross > 1e-4f) tightest = std::min(tightest, ab * bc * ca / (2 * cross));
  }
  return tightest;
}

// Whether the loop drives along the route's own lane anywhere (a few waypoints running on
// the route's path the same way), rather than meeting or crossing it.
bool SharesTheRoutesLane(const Polyline& lap, const Polyline& path) {
  int run = 0;
  for (size_t i = 0; i < lap.size(); ++i) {
    const Vec3 heading = city::Dir2D(lap[i], lap[(i + 1) % lap.size()]);
    bool along = false;
    for (size_t k = 0; k + 1 < path.size() && !along; ++k)
      along = city::DistanceToSegment2D(lap[i], path[k], path[k + 1]) < kOnRoute * 1.5f &&
              glm::dot(heading, city::Dir2D(path[k], path[k + 1])) > 0.7f;
    run = along ? run + 1 : 0;
    if (run >= kSharedRun) return true;
  }
  return false;
}

int LapsFor(const city::RouteData& route, float lap_length) {
  const int seconds = std::accumulate(route.stations_time.begin(), route.stations_time.end(), 0);
  const float distance = (kSlowDrive * static_cast<float>(seconds) + kSlowDriveExtra) * kPatrolPace;
  return std::max(2, static_cast<int>(std::ceil(distance / lap_length)));
}

}  // namespace

const std::vector<PatrolRequest>& PatrolRequests() {
  static const std::vector<PatrolRequest> requests = {
      {0, 3, SpecialKind::Police},
      {12, 2, SpecialKind::Police},
      {6, 2, SpecialKind::Escort},
  };
  return requests;
}

std::vector<DirEdge> RouteStreets(const city::MapData& map, const city::RouteData& route) {
  std::vector<std::pair<size_t, DirEdge>> found;
  const city::RoadGraph& graph = map.roads;
  for (size_t i = 0; i < graph.edges().size(); ++i) {
    const RoadEdge& e = graph.edge(static_cast<int>(i));
    for (const bool fwd : {true, false}) {
      if (e.Lanes(fwd) == 0) continue;
      const float s0 = e.SectionStart(fwd), s1 = e.SectionEnd(fwd);
      if (s1 - s0 < kMinStreet) continue;
      bool followed = true;
      for (int k = 0; k <= 4 && followed; ++k) {
        const float s = s0 + 3.0f + (s1 - s0 - 6.0f) * static_cast<float>(k) / 4.0f;
        followed = city::DistanceToLine2D(e.LanePoint(fwd, e.KerbLane(fwd), s),
                                          route.path.points) <= kOnRoute;
      }
      if (!followed) continue;
      const Vec3 middle = e.LanePoint(fwd, e.KerbLane(fwd), 0.5f * (s0 + s1));
      found.push_back({PathOrder(middle, route.path.points), {static_cast<int>(i), fwd}});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<DirEdge> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

std::optional<Patrol> LoopFrom(const city::MapData& map, const city::RouteData& route,
                               const DirEdge& street, SpecialKind kind) {
  const city::RoadGraph& graph = map.roads;
  const RoadEdge& e = graph.edge(street.edge);
  if (!TownStreet(e)) return std::nullopt;
  const float s0 = e.SectionStart(street.forward), s1 = e.SectionEnd(street.forward);
  if (s1 - s0 < kMinStreet) return std::nullopt;
  const float start_s = s0 + kStreetInset;
  std::vector<std::vector<DirEdge>> cycles;
  std::vector<DirEdge> walk = {street};
  Cycles(graph, street, walk, e.length, cycles);
  std::optional<Patrol> best;
  for (std::vector<DirEdge>& cycle : cycles) {
    cycle.push_back(street);  // round the block and back to where the loop began
    const Polyline loop =
        city::BuildLanePath(graph, cycle, start_s, start_s - 0.5f, city::LaneChoice::Kerb).points;
    const float length = city::Length(loop);
    if (length < kMinLap || length > kMaxLap || (best && length >= best->lap_length)) continue;
    Polyline lap = city::Resample(loop, kPatrolSpacing);
    if (lap.size() > 2 && city::Dist2D(lap.front(), lap.back()) < kPatrolSpacing * 0.5f)
      lap.pop_back();
    if (lap.size() < 3 || TightestTurn(lap) < kMinTurnRadius ||
        SharesTheRoutesLane(lap, route.path.points))
      continue;
    const bool clear = std::all_of(lap.begin(), lap.end(), [&](const Vec3& p) {
      return Clearance(p, route) >= kClearOfStops && ClearOfRailways(p, map);
    });
    if (!clear) continue;
    Patrol patrol;
    patrol.kind = kind;
    patrol.lap_points = static_cast<int>(lap.size());
    patrol.lap_length = length;
    const int laps = LapsFor(route, length);
    patrol.waypoints.reserve(lap.size() * laps);
    for (int i = 0; i < laps; ++i)
      patrol.waypoints.insert(patrol.waypoints.end(), lap.begin(), lap.end());
    patrol.start = {lap[0], city::YawOf(city::Dir2D(lap[0], lap[1]))};
    best = std::move(patrol);
  }
  return best;
}

std::vector<Patrol> PatrolsOf(const city::MapData& map, const city::RouteData& route,
                              std::vector<std::string>& problems) {
  std::vector<Patrol> out;
  for (const PatrolRequest& r : PatrolRequests()) {
    if (r.map != map.number || r.route != route.number) continue;
    std::optional<Patrol> patrol;
    // The car drives the route's streets the other way, so that it meets the bus rather
    // than catching it up: on the first street along the route that has room for a loop.
    for (const DirEdge& street : RouteStreets(map, route)) {
      const DirEdge against{street.edge, !street.forward};
      if (map.roads.edge(against.edge).Lanes(against.forward) == 0) continue;
      if ((patrol = LoopFrom(map, route, against, r.kind))) break;
    }
    if (patrol)
      out.push_back(std::move(*patrol));
    else
      problems.push_back("route " + route.name + ": no street of the route has room for a " +
                         (r.kind == SpecialKind::Police ? "police" : "escort") + " car's patrol");
  }
  return out;
}

}  // namespace content::police
