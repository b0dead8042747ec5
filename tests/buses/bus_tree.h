#pragma once
// The buses written once per test program into a temporary asset tree, together with the
// sounds and textures they name, and an engine that loads from it.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace kbtest {

class BusTree {
 public:
  // The tree's folder, written on first use.
  static const std::string& Root();
  // What the generator reported while writing the buses.
  static const std::vector<std::string>& GeneratorErrors();
};

// Loads a template from the tree and instantiates it (null when it did not load).
engine::Object* LoadBus(engine::Engine& engine, const std::string& path);

}  // namespace kbtest
