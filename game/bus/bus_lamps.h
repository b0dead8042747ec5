#pragma once
// What the player's bus and a room's remote bus both do with their lamps: switch a set of
// lamps, show one of the three headlight phases (0 off; 1 low beams, the road pool near;
// 2 high beams as well, the pool reaching far), and blink the indicators.
#include <vector>

#include "engine/core/ref.h"
#include "game/bus/vehicle_light.h"

namespace engine {
class Object;
}

namespace game {

void TurnAll(const std::vector<engine::Ref<VehicleLight>>& lamps, bool on);

// The headlight phase on the beams and the projector of the pool of light on the road (which
// may be missing). A phase outside 0..2 changes nothing.
void ShowHeadlightPhase(int phase, engine::Object* projector,
                        const std::vector<engine::Ref<VehicleLight>>& low_beam,
                        const std::vector<engine::Ref<VehicleLight>>& high_beam);

// The indicators' blink: a one-second period, dark for its first 0.65 s. Whether the lamps
// are lit at `now`; `periodStart` moves on once a period has passed.
bool BlinkLit(float now, float& periodStart);

}  // namespace game
