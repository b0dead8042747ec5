#pragma once
// A passenger figure that the bus takes from the "exitpass" pool when someone alights: it
// walks from the door along the bus's exit steps and returns itself to the pool.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class AlightingFigure : public engine::Component {
 public:
  // Lays the walk over these points (door to kerb) and starts it.
  virtual void ExitAlong(const std::vector<engine::Vec3>& steps) = 0;
};

}  // namespace game
