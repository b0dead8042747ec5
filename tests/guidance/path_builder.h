#pragma once
// Road paths for the guidance tests: polylines through corner points, a point every metre,
// with stops at given distances along them.
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/assets/json.h"
#include "game/guidance/route_path.h"

namespace kbtest {

inline game::RoutePath CornerPath(std::initializer_list<engine::Vec3> corners,
                                  std::initializer_list<float> stopsAt) {
  game::RoutePath path;
  path.route = "test";
  const std::vector<engine::Vec3> c(corners);
  float s = 0;
  path.points.push_back(c.front());
  path.s.push_back(0);
  for (size_t i = 1; i < c.size(); ++i) {
    const engine::Vec3 d = c[i] - c[i - 1];
    const int n = static_cast<int>(std::lround(glm::length(d)));
    for (int k = 1; k <= n; ++k) {
      path.points.push_back(c[i - 1] + d * (static_cast<float>(k) / static_cast<float>(n)));
      s += glm::length(d) / static_cast<float>(n);
      path.s.push_back(s);
    }
  }
  for (const float at : stopsAt) {
    game::RoutePathStop stop;
    stop.placeholder = "Bus_Stop";
    int i = 0;
    while (i + 1 < static_cast<int>(path.s.size()) && path.s[i] < at - 1e-3f) ++i;
    stop.path_index = i;
    stop.path_s = path.s[i];
    stop.lane_pos = path.points[i];
    path.stops.push_back(stop);
  }
  if (!path.stops.empty()) path.stops.back().placeholder = "Bus_Stop_Finish";
  return path;
}

// The path as the content writes it ("RoutePaths/" + route name).
inline std::string RoutePathText(const game::RoutePath& path) {
  engine::Json points = engine::Json::array(), s = engine::Json::array(),
               stops = engine::Json::array();
  for (const engine::Vec3& p : path.points) points.push_back({p.x, p.y, p.z});
  for (const float v : path.s) s.push_back(v);
  for (const game::RoutePathStop& st : path.stops)
    stops.push_back({{"placeholder", st.placeholder},
                     {"lane_pos", {st.lane_pos.x, st.lane_pos.y, st.lane_pos.z}},
                     {"path_index", st.path_index}});
  return engine::Json{{"format", "kerbside-route-path"},
                      {"route", path.route},
                      {"points", points},
                      {"s", s},
                      {"stops", stops}}
      .dump();
}

}  // namespace kbtest
