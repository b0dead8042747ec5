#pragma once
// A distance as the guidance shows it, in the unit of the speed label: metres and
// kilometres beside km/h, yards and miles beside mph.
#include <string>

namespace game {

// metres: the distance (negative reads as 0). Near distances are rounded to 5 (metres or
// yards), further ones to 10, and from 1 km (half a mile) on they read in tenths of the
// larger unit: "45 m", "330 m", "1.2 km"; "50 yd", "360 yd", "0.7 mi".
std::string FormatDistance(float metres, bool imperial);

}  // namespace game
