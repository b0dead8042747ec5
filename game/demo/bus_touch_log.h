#pragma once
// Rides on the bus for the demo driver: remembers the last solid thing the bus's body ran
// into (its name and where), so that a driver held up at a corner can say what holds it.
#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class BusTouchLog : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;

  // The last thing touched and the game time of the touch; empty before any.
  const std::string& lastName() const { return lastName_; }
  engine::Vec3 lastPoint() const { return lastPoint_; }
  double lastTime() const { return lastTime_; }

  template <class F>
  static void Reflect(F&) {}

 private:
  std::string lastName_;
  engine::Vec3 lastPoint_{0, 0, 0};
  double lastTime_ = -1;
};

}  // namespace game
