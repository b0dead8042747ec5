#pragma once
// Stand-in traffic cars for tests and benchmarks, built in code as the car templates build
// theirs: a box body on the traffic layer tagged "Traffic" with a rigid body and an AI_Car,
// its three forward rays, head, tail, brake and indicator lamps and a body part that takes
// the colour; and a "Traffic" pool of them under the eleven template names.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/pool/spawn_pool.h"
#include "game/traffic/ai_car.h"

namespace traffictest {

inline constexpr float kCarLength = 4.2f, kCarWidth = 1.8f, kCarHeight = 1.4f;

// One car, active, at the origin (its object is named `name`).
engine::Object& BuildCar(engine::Engine& e, const std::string& name = "traffic car");

// The "Traffic" pool with templates "traffic0".."traffic10" that each make BuildCar's car,
// `preload` of each made at once. A persistent pool outlives scene changes (for whole drives
// on content that has no pool of its own).
engine::SpawnPool& BuildTrafficPool(engine::Engine& e, int preload = 0, bool persistent = false);

// A waypoint container: DrawWaypoints with these settings and one child per point.
engine::Object& BuildContainer(engine::Engine& e, const std::vector<engine::Vec3>& points,
                               bool closed, int max_cars = 3, bool highway = false);

// Whether the asset tree's gameplay scene brings its own "Traffic" pool.
bool SceneHasTrafficPool(const std::string& assetRoot);

}  // namespace traffictest
