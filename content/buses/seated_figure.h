#pragma once
// Seated passengers: the seven kinds of the stops' people (the same colours, heights and
// hats, drawn in the same low-poly way) sitting down, one mesh per kind. A figure's origin
// is the middle of the seat under its hips; it faces +z.
#include <vector>

#include "content/buses/bus_kit.h"

namespace content::buses {

inline constexpr int kFigureKinds = 7;

// The mesh components of a sitting figure of a kind 0..6.
const std::vector<Json>& SeatedFigure(BusKit& kit, int kind);
// The driver: a figure in a uniform with hands on the wheel.
const std::vector<Json>& DriverFigure(BusKit& kit);

}  // namespace content::buses
