#pragma once
// The template of one traffic car: its meshes, lamps, wheels, ray origins, shadow, the rigid
// body with its colliders, and the AI car with every reference wired; for the lorry also
// its semi-trailer on a hinge.
#include "content/traffic/traffic_kit.h"

namespace content::traffic {

// The layers whose objects a car brakes for: the player's bus, remote buses, other traffic
// and trains.
std::uint32_t BrakeForLayers();

Json CarTemplate(TrafficKit& kit, const CarSpec& car);

}  // namespace content::traffic
