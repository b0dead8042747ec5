#pragma once
// The special cars in the asset tree: their two templates, and the parts a route template
// gains for each car it carries (its waypoint container and the starter that puts the car on
// the road when the drive begins).
#include <cstdint>
#include <string>
#include <vector>

#include "content/content_writer.h"
#include "content/police/patrol.h"
#include "engine/assets/json.h"

namespace content {

// Writes "Police/police_car" and "Police/escort_car" with their meshes and materials.
void WritePoliceCars(ContentWriter& out, std::uint64_t seed);
std::vector<std::string> PoliceCarPaths();

namespace police {

// Adds to a route's root (placed at the origin) one "PatrolWaypoints<i>" container and one
// "PoliceCar<i>" or "EscortCar<i>" starter per patrol.
void AddPatrols(engine::Json& route_root, const std::vector<Patrol>& patrols, bool lights_on);

}  // namespace police
}  // namespace content
