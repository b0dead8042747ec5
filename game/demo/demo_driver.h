#pragma once
// The game's own driver, for the attract mode, the end-to-end tests and the benchmarks. It
// sits in the driver's seat of a gameplay scene and drives through the same on-screen
// buttons a player presses: it follows the route's road path, keeps a safe speed in curves,
// stops at red lights, brakes for obstacles, comes to rest in each stop zone, works the
// doors, answers the driving-mode panel, skips the tutorial and waits for the end panel.
#include <cstdint>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"

namespace game {

class DemoDriver : public engine::Component {
 public:
  // The drive is over and the end panel is up (or the driver gave up; see result()).
  bool finished() const { return finished_; }
  // "result: TITLE xp=N stops=A/B on_time=C mistakes=D passengers=E distance_km=F game_s=G"
  std::string ResultLine() const;

  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F&) {}

 private:
  bool finished_ = false;
};

}  // namespace game
