/*
 * Turns the special cars into JSON assets. One path builds both car templates from a shared kit,
 * parses each as an object template and writes those that pass, then the materials. The other
 * writes nothing itself: it extends a route's JSON in place with waypoints and a starter for each
 * patrol, which names its car by the same path constants the templates are written under.
 */
#include "content/police/police_writer.h"

#include <cmath>

#include "content/police/car_kit.h"
#include "content/police/car_templates.h"
#include "engine/assets/object_template.h"

namespace content {
namespace {

// Checked against the components' reflection tables before it is written.
void WriteChecked(ContentWriter& out, const std::string& path, const engine::Json& data) {
  // A template that fails to parse is not written; its errors go to the writer, and the caller
  // carries on with the next.
  engine::ErrorList errors;
  if (!engine::ObjectTemplate::Parse(data, path, errors)) {
    for (const std::string& e : errors.errors()) out.AddError(e);
    return;
  }
  out.WriteJson(path, data);
}

// Rounds to three decimals in double, so 0.1f, which widens to 0.10000000149, comes out as 0.1.
double Mm(float v) {
  return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

engine::Json Point(const city::Vec3& p) {
  return engine::Json::array({Mm(p.x), Mm(p.y), Mm(p.z)});
}

}  // namespace

// The materials go last, once both templates have been built on the shared library.
void WritePoliceCars(ContentWriter& out, std::uint64_t seed) {
  pieces::MaterialLibrary mats;
  pieces::BuildContext ctx{out, mats, seed};
  police::CarKit kit(ctx);
  WriteChecked(out, police::kPoliceCarPath, police::PoliceCarTemplate(kit));
  WriteChecked(out, police::kEscortCarPath, police::EscortCarTemplate(kit));
  mats.WriteAll(out);
}

std::vector<std::string> PoliceCarPaths() {
  return {police::kPoliceCarPath, police::kEscortCarPath};
}

namespace police {

void AddPatrols(engine::Json& route_root, const std::vector<Patrol>& patrols, bool lights_on) {
  engine::Json& children = route_root["children"];
  for (size_t i = 0; i < patrols.size(); ++i) {
    const Patrol& p = patrols[i];
    const std::string n = std::to_string(i);
    engine::Json points = engine::Json::array();
    for (size_t k = 0; k < p.waypoints.size(); ++k) {
      std::string name = "w";  // appended, not added: GCC 12 warns falsely on "w" + string
      name += std::to_string(k);
      points.push_back({{"name", std::move(name)}, {"position", Point(p.waypoints[k])}});
    }
    // The starter's ref repeats this name, so the two must match; the index keeps patrols apart.
    const std::string container = "PatrolWaypoints" + n;
    children.push_back({{"name", container}, {"children", std::move(points)}});
    const bool police = p.kind == SpecialKind::Police;
    // The car stands on waypoint 0, facing waypoint 1, so it heads for 1 first.
    engine::Json start = {
        {"name", (police ? "PoliceCar" : "EscortCar") + n},
        {"position", Point(p.start.pos)},
        {"rotation", {0, Mm(p.start.yaw), 0}},
        {"components", engine::Json::array({{{"type", "SpecialCarStart"},
                                             {"car", police ? kPoliceCarPath : kEscortCarPath},
                                             {"waypoints", {{"ref", container}}},
                                             {"first_waypoint", 1},
                                             {"lights_on", lights_on}}})}};
    children.push_back(std::move(start));
  }
}

}  // namespace police
}  // namespace content
