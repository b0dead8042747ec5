#pragma once
// The drive content of a map: "Routes/" templates (a `Route`, its "SpawnPoint", its stop
// placeholders and the patrols of the special cars it carries), the demo driver's "RoutePaths/"
// data, "FreeRide/" spawn templates and the "Multiplayer_Maps/" templates.
#include <string>

#include "content/city/map_data.h"
#include "engine/assets/json.h"

namespace content::maps {

engine::Json BuildRouteTemplate(const city::MapData& map, const city::RouteData& route);
// The lane-centre path of a route with its marks, as plain JSON data.
engine::Json BuildRoutePath(const city::RouteData& route);
engine::Json BuildFreeRideTemplate(const city::MapData& map, const city::FreeRideData& free_ride);
engine::Json BuildMultiplayerTemplate(const city::MapData& map, const city::MultiplayerData& mp);

}  // namespace content::maps
