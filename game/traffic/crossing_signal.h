#pragma once
// The small signal of a pedestrian crossing: it cycles between letting traffic go (its
// blockers inactive) and stopping it for people to cross (blockers active, so that cars see
// the "traffic_stop_trecere" colliders and wait). The cycle runs on the scaled clock, so a
// paused drive holds it.
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class CrossingSignal : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> blockers;
  float go_seconds = 18;   // blockers inactive: traffic goes
  float stop_seconds = 8;  // blockers active: people cross
  float phase_offset = 0;  // seconds into the cycle at time 0

  // True while traffic must stop at this crossing.
  bool stopping() const { return stopping_; }

  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("blockers", &CrossingSignal::blockers);
    f.Field("go_seconds", &CrossingSignal::go_seconds);
    f.Field("stop_seconds", &CrossingSignal::stop_seconds);
    f.Field("phase_offset", &CrossingSignal::phase_offset);
  }

 private:
  bool StopPhaseAt(double time) const;
  void Apply(bool stop);

  bool stopping_ = false;
};

}  // namespace game
