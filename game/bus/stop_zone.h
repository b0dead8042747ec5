#pragma once
// A bus stop as the bus sees it: the component above a zone tagged "Bus_Stop". The stop
// itself (its waiting figures, its place in the route) is the drive's.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class Vehicle;

class StopZone : public engine::Component {
 public:
  // The last stop of the route: nobody waits, and opening the doors there ends the route.
  virtual bool IsFinalStop() const = 0;
  // Sends the waiting passengers to the bus, whose doors have just opened here.
  virtual void PassengersGo(engine::Ref<Vehicle> veh) = 0;
  // The doors have opened here; the stop is used and offers nothing more.
  virtual void MarkServed() = 0;
  virtual bool Served() const = 0;
  // Where the stop comes in its route, 0 first; -1 for a stop served in any order.
  virtual int RouteIndex() const = 0;
};

}  // namespace game
