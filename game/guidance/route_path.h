#pragma once
// The road of a route as the content generator writes it ("RoutePaths/" + route name, a JSON
// text), read by the route guidance and the demo driver: lane-centre points from the spawn point
// through every stop, the distance along the path at each point, and where each stop sits on it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

struct RoutePathStop {
  std::string placeholder;  // "Bus_Stop", "Bus_Stop_Finish" or "Bus_Stop_MP"
  engine::Vec3 lane_pos{0, 0, 0};
  int path_index = 0;
  float path_s = 0;  // metres along the path
};

struct RoutePath {
  std::string route;
  std::vector<engine::Vec3> points;
  std::vector<float> s;  // metres along the path at each point, rising
  std::vector<RoutePathStop> stops;
  float length() const { return s.empty() ? 0 : s.back(); }
};

// Reads the JSON text; `where` names the source in the error. On failure returns nothing and
// says what is wrong and where in `error`.
std::optional<RoutePath> ParseRoutePath(const std::string& text, const std::string& where,
                                        std::string& error);

// Loads "RoutePaths/" + routeName from the asset tree; returns nothing, with an error in the
// log, when it is missing or invalid (the caller says what it does without it).
std::optional<RoutePath> LoadRoutePath(const std::string& routeName);

}  // namespace game
