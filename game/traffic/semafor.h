#pragma once
// A traffic-light junction: it gives green to one head at a time and walks through its heads
// in order, each phase `greenTime` whole seconds long (green, then yellow for the last two).
// The cycle runs on the scaled clock, so a paused game (time scale 0) holds it.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/traffic/semafor_part.h"

namespace game {

class Semafor : public engine::Component {
 public:
  std::vector<engine::Ref<SemaforPart>> semafoare;  // the heads, in cycle order; at least one
  std::int32_t greenTime = 11;                      // seconds of one phase, green plus yellow

  // Run-time state; not read from data.
  std::int32_t semOn = 0;          // index of the head that has green
  std::int32_t startTime = 0;      // whole seconds of the clock when the phase began
  std::int32_t passedSeconds = 0;  // whole seconds into the phase

  // Green to the head at `semOn`, red to every other head.
  void ChangeLights();

  // How the phase stands for one head, for whoever plans to drive through: whether the head
  // has green now, the whole seconds of it left (up to a second more may remain) and whether
  // the green has only just begun. Nothing for a head that is not this junction's green one.
  struct GreenPhase {
    float seconds_left = 0;
    bool fresh = false;
  };
  std::optional<GreenPhase> GreenFor(const SemaforPart& head) const;

  void Start() override;
  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("semafoare", &Semafor::semafoare);
    f.Field("greenTime", &Semafor::greenTime);
  }

 private:
  std::int32_t WholeSeconds() const;
};

}  // namespace game
