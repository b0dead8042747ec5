#pragma once
// What the pilot needs to know of a bus, read from its vehicle parts: pose, steering pivot
// and geometry, speed, and how far its body reaches ahead of its origin.
#include "engine/vehicle/car_controller.h"
#include "game/demo/demo_pilot.h"
#include "game/demo/road_sensing.h"

namespace game {

PilotView ViewOfBus(const engine::CarController& controller, float dt);

// Metres from the bus's origin to the front of its solid colliders (those of the object that
// carries the controller and its children), along its forward axis.
float FrontReach(const engine::CarController& controller);

}  // namespace game

namespace game {

// The plan of the bus's solid colliders about its origin: reach ahead, reach behind and half
// the width.
BodyExtent BodyOfBus(const engine::CarController& controller);

}  // namespace game
