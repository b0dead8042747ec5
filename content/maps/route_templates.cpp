#include "content/maps/route_templates.h"

#include "content/maps/json_objects.h"
#include "content/police/police_writer.h"
#include "engine/core/log.h"

namespace content::maps {
namespace {

std::string LastPart(const std::string& name) {
  return name.substr(name.find_last_of('/') + 1);
}

Json RouteComponent(const city::RouteData& route) {
  const int weather = route.weather >= 0 && route.weather < 8 ? route.weather : 0;
  return {{"type", "Route"},
          {"weather", city::kWeatherNames[weather]},
          {"AI_Traffic_Lights_On", route.AI_Traffic_Lights_On},
          {"last_route_on_map", route.last_route_on_map},
          {"stations_time", route.stations_time}};
}

void AddStops(Json& root, const city::RouteData& route) {
  for (const city::RouteStop& stop : route.stops)
    AddChild(root, Placed(stop.placeholder, stop.pose.pos, stop.pose.yaw));
}

}  // namespace

engine::Json BuildRouteTemplate(const city::MapData& map, const city::RouteData& route) {
  Json root = {{"name", LastPart(route.name)},
               {"components", Json::array({RouteComponent(route)})}};
  AddChild(root, Placed("SpawnPoint", route.spawn.pos, route.spawn.yaw));
  AddStops(root, route);
  std::vector<std::string> problems;
  police::AddPatrols(root, police::PatrolsOf(map, route, problems), route.AI_Traffic_Lights_On);
  for (const std::string& p : problems) engine::Log::Warning("maps: " + map.name + ": " + p);
  return root;
}

engine::Json BuildRoutePath(const city::RouteData& route) {
  Json points = Json::array();
  for (const city::Vec3& p : route.path.points) points.push_back(V3(p));
  Json s = Json::array();
  for (const float v : route.path.s) s.push_back(Num(v));
  Json marks = Json::array();
  for (const city::PathMark& m : route.path.marks)
    marks.push_back({{"kind", city::PathMarkKindName(m.kind)},
                     {"index", m.index},
                     {"s", Num(m.s)},
                     {"ref", m.ref},
                     {"sub", m.sub}});
  Json stops = Json::array();
  for (const city::RouteStop& st : route.stops)
    stops.push_back({{"placeholder", st.placeholder},
                     {"lane_pos", V3(st.lane_pos)},
                     {"path_index", st.path_index},
                     {"path_s", Num(st.path_s)}});
  return {{"format", "kerbside-route-path"},
          {"version", 1},
          {"route", route.name},
          {"spawn", {{"position", V3(route.spawn.pos)}, {"yaw", Num(route.spawn.yaw)}}},
          {"points", std::move(points)},
          {"s", std::move(s)},
          {"stops", std::move(stops)},
          {"marks", std::move(marks)}};
}

engine::Json BuildFreeRideTemplate(const city::MapData& map, const city::FreeRideData& free_ride) {
  Json root = {{"name", map.name + "_freeride"}};
  AddChild(root, Placed("SpawnPoint", free_ride.spawn.pos, free_ride.spawn.yaw));
  return root;
}

engine::Json BuildMultiplayerTemplate(const city::MapData& map, const city::MultiplayerData& mp) {
  Json root = {{"name", "mp_" + map.name}};
  Json refs = Json::array();
  for (size_t i = 0; i < mp.spawn_points.size(); ++i) {
    const std::string name = "SpawnPoint" + std::to_string(i);
    AddChild(root, Placed(name, mp.spawn_points[i].pos, mp.spawn_points[i].yaw));
    refs.push_back(Ref(name));
  }
  root["components"] = Json::array({{{"type", "MultiplayerMain"}, {"SpawnPoints", refs}},
                                    {{"type", "RoomLink"}},
                                    RouteComponent(mp.route)});
  AddStops(root, mp.route);
  return root;
}

}  // namespace content::maps
