#include "game/traffic/crossing_flasher.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/bus/vehicle_light.h"
#include "game/traffic/cale_ferata.h"

namespace game {

KB_COMPONENT(CrossingFlasher)

void CrossingFlasher::Start() {
  crossing_ = object().GetComponent<CaleFerata>();
  if (!crossing_)
    engine::Log::Errorf("CrossingFlasher '{}': no CaleFerata on its object; the lamps stay dark",
                        name());
  Show(0);
}

void CrossingFlasher::LateUpdate() {
  const CaleFerata* c = crossing_.get();
  if (!c || c->traffic_go || period <= 0) {
    Show(0);
    return;
  }
  const double t = std::fmod(engine().clock().time(), static_cast<double>(period));
  Show(t < period * 0.5 ? 1 : 2);
}

void CrossingFlasher::Show(int phase) {
  if (phase == shown_) return;
  shown_ = phase;
  for (const auto& lamp : lamps0)
    if (VehicleLight* l = lamp.get()) l->TurnLight(phase == 1);
  for (const auto& lamp : lamps1)
    if (VehicleLight* l = lamp.get()) l->TurnLight(phase == 2);
}

}  // namespace game
