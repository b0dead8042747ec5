#pragma once
// One door leaf that swings open and shut about its vertical axis. The door reports itself
// not open while still 10 degrees from shut, which is when a stop may end.
#include <cstdint>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"

namespace game {

class Door : public engine::Component {
 public:
  float open_degrees = -90;  // local yaw when open: -90 or +90; any other value never moves
  std::int32_t dir = 0;      // 1 opening, -1 closing, 0 at rest (run time)
  bool doors_open = false;   // fully open (run time)

  void Open() { dir = 1; }
  void Close() { dir = -1; }

  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("open_degrees", &Door::open_degrees);
  }
};

}  // namespace game
