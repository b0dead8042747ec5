#include "content/city/route_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace city {
namespace {

constexpr float kSiteStep = 25.0f;
constexpr float kStopSpacing = 80.0f;  // stops of one route stand at least this far apart
constexpr int kAttempts = 12;

RouteStop MakeStop(const RoadGraph& graph, const LanePos& at, const std::string& placeholder) {
  const RoadEdge& e = graph.edge(at.edge);
  const Vec3 dir = e.DirAt(at.forward, at.s);
  RouteStop stop;
  stop.placeholder = placeholder;
  stop.pose.pos = e.CentreAt(at.forward, at.s) + RightOf(dir) * e.KerbRight(at.forward);
  stop.pose.yaw = YawOf(dir);
  stop.lane_pos = e.LanePoint(at.forward, e.KerbLane(at.forward), at.s);
  stop.edge = at.edge;
  stop.forward = at.forward;
  stop.s = at.s;
  return stop;
}

// Marks every crossing and level crossing the leg drives over.
void MarkCrossings(const RouteContext& ctx, const LanePath& leg, int base, RoutePath& path) {
  for (size_t i = 0; i < leg.edges.size(); ++i) {
    const DirEdge d = leg.edges[i];
    const int from = leg.edge_start[i];
    const int to =
        i + 1 < leg.edges.size() ? leg.edge_start[i + 1] : static_cast<int>(leg.points.size()) - 1;
    const auto mark = [&](PathMarkKind kind, int ref, const Vec3& centre) {
      int best = -1;
      float best_d = 6.0f;  // the lane runs within a few metres of the road centre
      for (int k = from; k <= to; ++k) {
        const float dist = Dist2D(leg.points[k], centre);
        if (dist < best_d) {
          best_d = dist;
          best = k;
        }
      }
      if (best >= 0) path.marks.push_back({kind, base + best, 0, ref, -1});
    };
    for (size_t c = 0; c < ctx.crossings.size(); ++c) {
      if (ctx.crossings[c].edge == d.edge)
        mark(PathMarkKind::Crossing, static_cast<int>(c), ctx.crossings[c].centre);
    }
    for (size_t c = 0; c < ctx.level_crossings.size(); ++c) {
      if (ctx.level_crossings[c].edge == d.edge) {
        mark(PathMarkKind::LevelCrossing, static_cast<int>(c), ctx.level_crossings[c].centre);
      }
    }
  }
}

void MarkLights(const RouteContext& ctx, const LanePath& leg, int base, RoutePath& path) {
  for (const NodePass& pass : leg.passes) {
    const int j = ctx.graph.node(pass.node).junction;
    if (j < 0 || !ctx.junctions[j].has_lights) continue;
    const Junction& junction = ctx.junctions[j];
    for (size_t h = 0; h < junction.heads.size(); ++h) {
      const Approach& a = junction.approaches[junction.heads[h].approach];
      if (a.edge == pass.from.edge && a.forward == pass.from.forward) {
        path.marks.push_back({PathMarkKind::Light, base + pass.index, 0, j, static_cast<int>(h)});
      }
    }
  }
}

// One attempt at a route with the choices the random source makes.
bool TryRoute(const RouteContext& ctx, const std::vector<LanePos>& sites, const RouteRequest& req,
              engine::RandomSource& rng, RouteData& route) {
  const RoadGraph& graph = ctx.graph;
  route = {};
  route.number = req.number;
  route.name = req.name;
  route.weather = req.weather;
  route.AI_Traffic_Lights_On = IsNight(req.weather);
  std::vector<LanePos> used;
  const auto far_from_used = [&](const LanePos& p) {
    const Vec3 at = graph.edge(p.edge).CentreAt(p.forward, p.s);
    for (const LanePos& u : used) {
      if (Dist2D(at, graph.edge(u.edge).CentreAt(u.forward, u.s)) < kStopSpacing) return false;
    }
    if (req.finish && p.edge == req.finish->edge && p.forward == req.finish->forward) return false;
    return true;
  };
  LanePos here = sites[rng.Range(0, static_cast<int>(sites.size()))];
  if (req.finish && !far_from_used(here)) return false;
  used.push_back(here);
  route.spawn = SpawnPose(graph, here);
  for (int k = 0; k < req.stops; ++k) {
    const bool last = k + 1 == req.stops;
    const Reach reach(graph, here);
    LanePos next;
    if (last && req.finish) {
      next = *req.finish;
    } else {
      std::vector<LanePos> fits;
      for (const LanePos& site : sites) {
        const float d = reach.DistanceTo(site);
        if (d >= req.leg_min && d <= req.leg_max && far_from_used(site)) fits.push_back(site);
      }
      if (fits.empty()) return false;
      next = fits[rng.Range(0, static_cast<int>(fits.size()))];
    }
    const auto edges = reach.RouteTo(next);
    if (!edges) return false;
    const LanePath leg = BuildLanePath(graph, *edges, here.s, next.s, LaneChoice::Kerb);
    const int skip = route.path.points.empty() ? 0 : 1;
    const int base = static_cast<int>(route.path.points.size()) - skip;
    route.path.points.insert(route.path.points.end(), leg.points.begin() + skip, leg.points.end());
    MarkLights(ctx, leg, base, route.path);
    MarkCrossings(ctx, leg, base, route.path);
    RouteStop stop = MakeStop(graph, next, last ? req.last_placeholder : req.stop_placeholder);
    stop.path_index = static_cast<int>(route.path.points.size()) - 1;
    route.stops.push_back(stop);
    route.path.marks.push_back({PathMarkKind::Stop, stop.path_index, 0, k, -1});
    used.push_back(next);
    here = next;
  }
  RoutePath& path = route.path;
  path.s = CumulativeLengths(path.points);
  for (PathMark& m : path.marks) m.s = path.s[m.index];
  std::stable_sort(path.marks.begin(), path.marks.end(),
                   [](const PathMark& a, const PathMark& b) { return a.index < b.index; });
  float previous = 0;
  for (RouteStop& stop : route.stops) {
    stop.path_s = path.s[stop.path_index];
    route.stations_time.push_back(LegSeconds(stop.path_s - previous));
    previous = stop.path_s;
  }
  return true;
}

int CountLights(const RouteData& route) {
  return static_cast<int>(
      std::count_if(route.path.marks.begin(), route.path.marks.end(),
                    [](const PathMark& m) { return m.kind == PathMarkKind::Light; }));
}

}  // namespace

int LegSeconds(float length) {
  const float seconds = length / kEasyPace + kStopSeconds;
  return static_cast<int>(std::ceil(seconds / 5.0f)) * 5;
}

std::vector<LanePos> StopSites(const RoadGraph& graph, const Reservations& reserved) {
  std::vector<LanePos> sites;
  for (size_t i = 0; i < graph.edges().size(); ++i) {
    const int e = static_cast<int>(i);
    const RoadEdge& edge = graph.edge(e);
    if (edge.profile.kind != RoadKind::Street && edge.profile.kind != RoadKind::Avenue) continue;
    for (const bool forward : {true, false}) {
      if (edge.Lanes(forward) == 0 || edge.PavementRight(forward) < 1.5f) continue;
      if (graph.node(edge.EndNode(forward)).edges.size() < 2) continue;
      const float s0 = edge.SectionStart(forward) + 22.0f, s1 = edge.SectionEnd(forward) - 28.0f;
      for (float s = s0; s <= s1; s += kSiteStep) {
        const float fs = forward ? s : edge.length - s;  // forward frame for the reservations
        if (!reserved.IsFree(e, fs - 14.0f, fs + 14.0f, forward ? 1 : -1)) continue;
        sites.push_back({e, forward, s});
      }
    }
  }
  return sites;
}

Pose SpawnPose(const RoadGraph& graph, const LanePos& at) {
  const RoadEdge& e = graph.edge(at.edge);
  return {e.LanePoint(at.forward, e.KerbLane(at.forward), at.s), YawOf(e.DirAt(at.forward, at.s))};
}

RouteData BuildRoute(const RouteContext& ctx, const std::vector<LanePos>& sites,
                     const RouteRequest& request, engine::RandomSource& rng,
                     std::vector<std::string>& problems) {
  RouteData best;
  int best_lights = -1;
  if (!sites.empty()) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      RouteData route;
      RouteRequest req = request;
      // Later attempts accept shorter and longer legs.
      req.leg_min = request.leg_min * (1.0f - 0.05f * attempt);
      req.leg_max = request.leg_max * (1.0f + 0.1f * attempt);
      if (!TryRoute(ctx, sites, req, rng, route)) continue;
      const int lights = CountLights(route);
      if (lights > best_lights) {
        best_lights = lights;
        best = std::move(route);
      }
      if (best_lights >= request.min_lights) break;
    }
  }
  if (best_lights < 0) {
    problems.push_back("route " + request.name + ": no stops on a drivable path fit the legs");
    best = {};
    best.number = request.number;
    best.name = request.name;
  }
  return best;
}

std::vector<Pose> SpreadSpawnPoints(const RoadGraph& graph, const std::vector<LanePos>& sites,
                                    int count, engine::RandomSource& rng,
                                    std::vector<LanePos>* chosen) {
  std::vector<Pose> out;
  if (sites.empty()) return out;
  std::vector<Vec3> taken;
  LanePos pick = sites[rng.Range(0, static_cast<int>(sites.size()))];
  while (static_cast<int>(out.size()) < count) {
    out.push_back(SpawnPose(graph, pick));
    if (chosen) chosen->push_back(pick);
    taken.push_back(out.back().pos);
    float best = -1;
    for (const LanePos& site : sites) {
      const Vec3 at = graph.edge(site.edge).LanePoint(site.forward, 0, site.s);
      float nearest = std::numeric_limits<float>::max();
      for (const Vec3& t : taken) nearest = std::min(nearest, Dist2D(at, t));
      if (nearest > best) {
        best = nearest;
        pick = site;
      }
    }
  }
  return out;
}

RouteData LeadInRoute(const RouteContext& ctx, const RouteData& route, const LanePos& from,
                      const std::string& name, std::vector<std::string>& problems) {
  RouteData out;
  out.number = route.number;
  out.name = name;
  out.weather = route.weather;
  out.AI_Traffic_Lights_On = route.AI_Traffic_Lights_On;
  out.spawn = SpawnPose(ctx.graph, from);
  if (route.stops.empty()) return out;
  const RouteStop& first = route.stops.front();
  const LanePos to{first.edge, first.forward, first.s};
  const auto edges = Reach(ctx.graph, from).RouteTo(to);
  if (!edges) {
    problems.push_back("route " + name + ": no road from the spawn point to the first stop");
    return out;
  }
  const LanePath leg = BuildLanePath(ctx.graph, *edges, from.s, to.s, LaneChoice::Kerb);
  RoutePath& path = out.path;
  path.points = leg.points;
  MarkLights(ctx, leg, 0, path);
  MarkCrossings(ctx, leg, 0, path);
  // The route's own path joins at its first stop, the lead-in's last point.
  const int join = static_cast<int>(path.points.size()) - 1;
  const int shift = join - first.path_index;
  path.points.insert(path.points.end(), route.path.points.begin() + first.path_index + 1,
                     route.path.points.end());
  for (const PathMark& m : route.path.marks) {
    if (m.index < first.path_index) continue;
    PathMark c = m;
    c.index += shift;
    path.marks.push_back(c);
  }
  for (RouteStop stop : route.stops) {
    stop.path_index += shift;
    out.stops.push_back(stop);
  }
  path.s = CumulativeLengths(path.points);
  for (PathMark& m : path.marks) m.s = path.s[m.index];
  std::stable_sort(path.marks.begin(), path.marks.end(),
                   [](const PathMark& a, const PathMark& b) { return a.index < b.index; });
  float previous = 0;
  for (RouteStop& stop : out.stops) {
    stop.path_s = path.s[stop.path_index];
    out.stations_time.push_back(LegSeconds(stop.path_s - previous));
    previous = stop.path_s;
  }
  return out;
}

}  // namespace city
