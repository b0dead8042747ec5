#pragma once
// The three templates of a bus: the driven bus ("Vehicles/busN") with its physics, body,
// lamps, doors, seated passengers, walking points, cameras, sounds and effects; the garage's
// display copy ("VehiclesGarage/busN") with the figures the garage shows; and the replica of a
// remote player's bus ("VehiclesMultiplayer/busN"), body and lamps.
#include "content/buses/bus_kit.h"

namespace content::buses {

Json DrivenBus(BusKit& kit, const BusSpec& bus);
Json GarageBus(BusKit& kit, const BusSpec& bus);
Json RemoteBus(BusKit& kit, const BusSpec& bus);

}  // namespace content::buses
