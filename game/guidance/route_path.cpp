#include "game/guidance/route_path.h"

#include <cmath>

#include "engine/assets/asset.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "engine/core/log.h"

namespace game {
namespace {

using engine::Json;

bool ReadVec3(const Json& j, engine::Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// An optional text entry: false when it is there but not a text.
bool ReadText(const Json& j, const char* key, std::string& out) {
  const auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// Fills the distances when the file gives none, and checks them when it does.
bool CheckDistances(RoutePath& path, std::string& why) {
  if (path.s.empty()) {
    float total = 0;
    for (size_t i = 0; i < path.points.size(); ++i) {
      if (i > 0) total += glm::length(path.points[i] - path.points[i - 1]);
      path.s.push_back(total);
    }
    return true;
  }
  if (path.s.size() != path.points.size()) {
    why = "\"s\" has " + std::to_string(path.s.size()) + " entries for " +
          std::to_string(path.points.size()) + " points";
    return false;
  }
  for (size_t i = 1; i < path.s.size(); ++i) {
    if (!(path.s[i] >= path.s[i - 1])) {
      why = "\"s\" falls at entry " + std::to_string(i);
      return false;
    }
  }
  return true;
}

std::optional<RoutePath> Parse(const Json& j, std::string& why) {
  if (!j.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  std::string format;
  if (!ReadText(j, "format", format) || format != "kerbside-route-path") {
    why = "\"format\" is not \"kerbside-route-path\"";
    return std::nullopt;
  }
  RoutePath path;
  if (!ReadText(j, "route", path.route)) {
    why = "\"route\" is not a text";
    return std::nullopt;
  }
  const Json& points = j.value("points", Json::array());
  if (!points.is_array() || points.size() < 2) {
    why = "\"points\" needs at least two points";
    return std::nullopt;
  }
  for (size_t i = 0; i < points.size(); ++i) {
    engine::Vec3 p;
    if (!ReadVec3(points[i], p)) {
      why = "point " + std::to_string(i) + " is not [x, y, z]";
      return std::nullopt;
    }
    path.points.push_back(p);
  }
  const Json& s = j.value("s", Json::array());
  for (size_t i = 0; s.is_array() && i < s.size(); ++i) {
    if (!s[i].is_number()) {
      why = "\"s\" entry " + std::to_string(i) + " is not a number";
      return std::nullopt;
    }
    path.s.push_back(s[i].get<float>());
  }
  if (!CheckDistances(path, why)) return std::nullopt;
  const Json& stops = j.value("stops", Json::array());
  for (size_t i = 0; stops.is_array() && i < stops.size(); ++i) {
    const Json& st = stops[i];
    RoutePathStop stop;
    const std::string at = "stop " + std::to_string(i);
    if (!st.is_object() || !st.contains("path_index") || !st["path_index"].is_number_integer()) {
      why = at + " has no integer \"path_index\"";
      return std::nullopt;
    }
    if (!ReadText(st, "placeholder", stop.placeholder)) {
      why = at + ": \"placeholder\" is not a text";
      return std::nullopt;
    }
    stop.path_index = st["path_index"].get<int>();
    if (stop.path_index < 0 || stop.path_index >= static_cast<int>(path.points.size())) {
      why = at + ": \"path_index\" " + std::to_string(stop.path_index) + " is outside the path";
      return std::nullopt;
    }
    stop.path_s = path.s[stop.path_index];
    if (st.contains("lane_pos") && !ReadVec3(st["lane_pos"], stop.lane_pos)) {
      why = at + ": \"lane_pos\" is not [x, y, z]";
      return std::nullopt;
    }
    if (!st.contains("lane_pos")) stop.lane_pos = path.points[stop.path_index];
    if (!path.stops.empty() && stop.path_s < path.stops.back().path_s) {
      why = at + " lies before the stop ahead of it";
      return std::nullopt;
    }
    path.stops.push_back(stop);
  }
  return path;
}

}  // namespace

std::optional<RoutePath> ParseRoutePath(const std::string& text, const std::string& where,
                                        std::string& error) {
  const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    error = where + ": not valid JSON";
    return std::nullopt;
  }
  std::string why;
  auto path = Parse(j, why);
  if (!path) error = where + ": " + why;
  return path;
}

std::optional<RoutePath> LoadRoutePath(const std::string& routeName) {
  const std::string where = "RoutePaths/" + routeName;
  const auto text = engine::Resources::Load<engine::TextAsset>(where);
  if (!text) return std::nullopt;  // the asset tree has said which path it lacks
  std::string error;
  auto path = ParseRoutePath(text->text(), where, error);
  if (!path) engine::Log::Error("route path: " + error);
  return path;
}

}  // namespace game
