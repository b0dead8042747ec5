#pragma once
// The traffic cars written once per test program into a temporary asset tree, and an engine
// that loads them from it.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace kbtest {

class TrafficTree {
 public:
  // The tree's folder, written on first use.
  static const std::string& Root();
  // What the generator reported while writing the cars.
  static const std::vector<std::string>& GeneratorErrors();
};

// Loads a car's template from the tree and instantiates it at a position (null when it did
// not load).
engine::Object* LoadCar(engine::Engine& engine, int number, const engine::Vec3& at = {0, 0, 0});

}  // namespace kbtest
