#include "content/city/crossing_builder.h"

#include <algorithm>
#include <cmath>

namespace city {

Box LaneBandBox(const RoadEdge& edge, bool forward, float s, float half_length, int lane_from,
                int lane_to) {
  const float w = edge.profile.lane_width;
  const float left = edge.LaneOffset(forward, lane_from) - w * 0.5f;
  const float right = edge.LaneOffset(forward, lane_to) + w * 0.5f;
  const Vec3 dir = edge.DirAt(forward, s);
  Box box;
  box.centre =
      edge.CentreAt(forward, s) + RightOf(dir) * ((left + right) * 0.5f) + Vec3{0, 1.5f, 0};
  box.half = {(right - left) * 0.5f, 2.0f, half_length};
  box.yaw = YawOf(dir);
  return box;
}

std::vector<Crossing> PlaceCrossings(const RoadGraph& graph, int count, Reservations& reserved,
                                     engine::RandomSource& rng) {
  constexpr float kMinSection = 50.0f;
  std::vector<int> candidates;
  for (size_t e = 0; e < graph.edges().size(); ++e) {
    const RoadEdge& edge = graph.edge(static_cast<int>(e));
    const RoadKind kind = edge.profile.kind;
    if (kind != RoadKind::Street && kind != RoadKind::Avenue) continue;
    if (edge.SectionEnd(true) - edge.SectionStart(true) < kMinSection) continue;
    candidates.push_back(static_cast<int>(e));
  }
  for (size_t i = candidates.size(); i > 1; --i) {
    std::swap(candidates[i - 1], candidates[rng.Range(0, static_cast<int>(i))]);
  }
  std::vector<Crossing> crossings;
  for (int e : candidates) {
    if (static_cast<int>(crossings.size()) >= count) break;
    const RoadEdge& edge = graph.edge(e);
    const float s = (edge.SectionStart(true) + edge.SectionEnd(true)) * 0.5f;
    if (!reserved.IsFree(e, s - 20.0f, s + 20.0f, 0)) continue;
    Crossing c;
    c.edge = e;
    c.s = s;
    c.centre = edge.CentreAt(true, s);
    const Vec3 dir = edge.DirAt(true, s), r = RightOf(dir);
    c.yaw = YawOf(dir);
    c.length = edge.KerbRight(true) - edge.KerbLeft(true);
    for (const bool forward : {true, false}) {
      const int lanes = edge.Lanes(forward);
      if (lanes == 0) continue;
      const float ts = forward ? s : edge.length - s;
      c.blockers.push_back(
          {kTagCrossingBlocker,
           LaneBandBox(edge, forward, ts - (c.width * 0.5f + 1.5f), 1.5f, 0, lanes - 1)});
    }
    c.signals.push_back({c.centre + r * (edge.KerbRight(true) + 0.6f) - dir * 2.0f, YawOf(-r)});
    c.signals.push_back({c.centre + r * (edge.KerbLeft(true) - 0.6f) + dir * 2.0f, YawOf(r)});
    c.phase_offset = static_cast<float>(rng.Range(0, 26));
    reserved.Reserve(e, s - 12.0f, s + 12.0f, 0);
    crossings.push_back(std::move(c));
  }
  return crossings;
}

namespace {

// The train's centre waits this far up the track: out of sight, and a run of about 12 s at
// its top speed, time enough for the barriers to come down once the bus has started it.
constexpr float kTrainDistance = 205.0f;
constexpr float kTrainLength = 52.0f;  // a locomotive and two carriages
// The crossing's trigger starts where the train's front is once its tail is this far past
// the road, and runs on for up to kTriggerLength: the train is removed as its tail leaves
// it, far enough down the line not to vanish in front of the waiting traffic.
constexpr float kClearOfRoad = 5.0f;
constexpr float kTriggerLength = 120.0f;

LevelCrossing MakeLevelCrossing(const RoadEdge& edge, int e, float s, const Railway& rail,
                                int railway, float track_s, const std::vector<float>& track_cum) {
  LevelCrossing x;
  x.railway = railway;
  x.edge = e;
  x.s = s;
  x.centre = edge.CentreAt(true, s);
  const Vec3 dir = edge.DirAt(true, s);
  x.road_yaw = YawOf(dir);
  const Vec3 t = DirectionAt(rail.track, track_cum, track_s);
  x.track_yaw = YawOf(t);
  const float back_s = edge.length - s;
  const auto barrier = [&edge](bool forward, float at) {
    Barrier b;
    const Vec3 d = edge.DirAt(forward, at);
    b.pivot.pos = edge.CentreAt(forward, at) + RightOf(d) * (edge.KerbRight(forward) + 0.5f);
    b.pivot.yaw = YawOf(-d);  // local +x then points from the kerb across the lanes
    b.arm_length = edge.KerbRight(forward) + 0.5f - edge.profile.median * 0.5f;
    return b;
  };
  x.bariera0 = barrier(true, s - 6.0f);
  x.bariera1 = barrier(false, back_s - 6.0f);
  x.dont_cross0 = {kTagRailGo, LaneBandBox(edge, true, s - 9.0f, 1.5f, 0, edge.Lanes(true) - 1)};
  x.dont_cross1 = {kTagRailGo,
                   LaneBandBox(edge, false, back_s - 9.0f, 1.5f, 0, edge.Lanes(false) - 1)};
  for (const bool forward : {true, false}) {
    const float at = std::max((forward ? s : back_s) - 40.0f, edge.SectionStart(forward) + 2.0f);
    Box box = LaneBandBox(edge, forward, at, 2.0f, 0, edge.Lanes(forward) - 1);
    // Across the whole carriageway: the bus starts the crossing from whichever lane it uses.
    const Vec3 d = edge.DirAt(forward, at);
    box.centre = edge.CentreAt(forward, at) +
                 RightOf(d) * ((edge.KerbRight(forward) + edge.KerbLeft(forward)) * 0.5f) +
                 Vec3{0, 1.5f, 0};
    box.half.x = (edge.KerbRight(forward) - edge.KerbLeft(forward)) * 0.5f;
    x.start_triggers.push_back({kTagRailStart, box});
  }
  // The train comes from the side with more track and runs through to the far side.
  const float before = track_s, after = track_cum.back() - track_s;
  const float side = before >= after ? 1.0f : -1.0f;  // +1: travels along the track's direction
  x.train_length = kTrainLength;
  x.train.pos = PointAt(rail.track, track_cum, track_s - side * kTrainDistance);
  x.train.yaw = YawOf(t * side);
  const float trigger_from = edge.HalfWidth() + kTrainLength + kClearOfRoad;
  const float track_left = (side > 0 ? after : before) - trigger_from - 5.0f;
  const float trigger_length = std::clamp(track_left, 30.0f, kTriggerLength);
  x.track_trigger.centre =
      PointAt(rail.track, track_cum, track_s + side * (trigger_from + trigger_length * 0.5f)) +
      Vec3{0, 2.0f, 0};
  x.track_trigger.half = {2.5f, 3.0f, trigger_length * 0.5f};
  x.track_trigger.yaw = x.track_yaw;
  return x;
}

}  // namespace

std::vector<LevelCrossing> BuildLevelCrossings(const RoadGraph& graph,
                                               const std::vector<Railway>& railways,
                                               Reservations& reserved,
                                               std::vector<std::string>& problems) {
  std::vector<LevelCrossing> out;
  for (size_t r = 0; r < railways.size(); ++r) {
    const Railway& rail = railways[r];
    const std::vector<float> track_cum = CumulativeLengths(rail.track);
    for (size_t i = 1; i < rail.track.size(); ++i) {
      for (size_t e = 0; e < graph.edges().size(); ++e) {
        const RoadEdge& edge = graph.edge(static_cast<int>(e));
        for (size_t j = 1; j < edge.centre.size(); ++j) {
          Vec3 at;
          if (!SegmentsCross2D(rail.track[i - 1], rail.track[i], edge.centre[j - 1], edge.centre[j],
                               &at)) {
            continue;
          }
          const float s = edge.cum[j - 1] + Dist2D(edge.centre[j - 1], at);
          const float track_s = track_cum[i - 1] + Dist2D(rail.track[i - 1], at);
          // A crossing exactly on a track vertex shows up in both segments; keep one.
          const bool seen = std::any_of(out.begin(), out.end(), [&](const LevelCrossing& x) {
            return x.edge == static_cast<int>(e) && std::abs(x.s - s) < 1.0f;
          });
          if (seen) continue;
          const std::string where =
              "railway " + std::to_string(r) + " at edge " + std::to_string(e);
          const float angle = AngleBetween(Dir2D(rail.track[i - 1], rail.track[i]),
                                           Dir2D(edge.centre[j - 1], edge.centre[j]));
          if (!edge.TwoWay()) {
            problems.push_back(where + ": a level crossing needs a two-way road");
          } else if (angle < 50.0f || angle > 130.0f) {
            problems.push_back(where + ": the track meets the road at too shallow an angle");
          } else if (s - edge.SectionStart(true) < 45.0f || edge.SectionEnd(true) - s < 45.0f) {
            problems.push_back(where + ": the crossing is too close to a junction");
          } else if (const float hide = kTrainDistance + kTrainLength * 0.5f;
                     track_s < hide && track_cum.back() - track_s < hide) {
            problems.push_back(where + ": the track is too short to hide the train");
          } else {
            out.push_back(MakeLevelCrossing(edge, static_cast<int>(e), s, rail, static_cast<int>(r),
                                            track_s, track_cum));
            reserved.Reserve(static_cast<int>(e), s - 50.0f, s + 50.0f, 0);
          }
        }
      }
    }
  }
  return out;
}

}  // namespace city
