#pragma once
// The two special cars, true to scale (a 4.84 m saloon, 1.82 m wide, 1.45 m to the roof) and
// driven through the vehicle package like the bus: a rigid body with a box collider, four
// raycast wheels, a two-speed drivetrain that tops out at about 70 km/h, and the
// PoliceCarController that the car's driver writes.
//
// - The police car: white with a blue band and "POLICE" on the doors, a light bar of four
//   lamps (siren0 and siren2 blue on the left, siren1 and siren3 red on the right).
// - The escort car: a dark saloon with an amber beacon on its roof, always lit.
//
// Both have headlights (farL, farR), tail lights (poz_spate0, poz_spate1) and brake lights
// (stop0, stop1) as glowing lamps shown over their unlit lenses, the three rays' origins
// ahead of the front bumper, and a "Detail" child (mirrors, plates, handles, lettering) that
// is their `coll`. Every part is on the traffic layer.
#include "content/police/car_kit.h"

namespace content::police {

inline constexpr const char* kPoliceCarPath = "Police/police_car";
inline constexpr const char* kEscortCarPath = "Police/escort_car";

Json PoliceCarTemplate(CarKit& kit);
Json EscortCarTemplate(CarKit& kit);

}  // namespace content::police
