#pragma once
// A bus of the fleet drawn from its left side, facing right, in the flat style of the map
// plans: its livery's body, window band and roof, dark glazing with pillars, doors, the
// destination display, wheels in their arches, and what sets its kind apart (two decks, the
// coach's luggage bays, the battery pods, the articulated bus's rear section and bellows).
#include "content/buses/bus_catalog.h"
#include "content/maps/plan_canvas.h"

namespace content::posters {

// Metres from the rear bumper to the front, the rear section of an articulated bus included.
float SideLength(const buses::BusSpec& bus);

// Draws the bus on the canvas' surface with its rear bumper at x and its wheels on the road
// at y (surface pixels), `scale` surface pixels to the metre.
void DrawBusSide(maps::PlanCanvas& canvas, const buses::BusSpec& bus, float x, float y,
                 float scale);

}  // namespace content::posters
