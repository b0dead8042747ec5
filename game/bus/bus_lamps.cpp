#include "game/bus/bus_lamps.h"

#include "engine/core/object.h"
#include "engine/render/projector.h"

namespace game {
namespace {

constexpr float kBlinkPeriod = 1;        // seconds
constexpr float kBlinkDarkTime = 0.65f;  // dark for this long at the start of each period

// Aims the pool on the road: its pitch down from the bus, and its reach.
void AimProjection(engine::Object& light, float pitch, float farClip) {
  light.SetActive(true);
  engine::Vec3 e = light.transform().localEulerAngles();
  e.x = pitch;  // the beam's other two angles stay as they are
  light.transform().SetLocalEulerAngles(e);
  if (engine::Projector* p = light.GetComponent<engine::Projector>()) p->farClipPlane = farClip;
}

}  // namespace

void TurnAll(const std::vector<engine::Ref<VehicleLight>>& lamps, bool on) {
  for (const auto& l : lamps)
    if (VehicleLight* lamp = l.get()) lamp->TurnLight(on);
}

void ShowHeadlightPhase(int phase, engine::Object* projector,
                        const std::vector<engine::Ref<VehicleLight>>& low_beam,
                        const std::vector<engine::Ref<VehicleLight>>& high_beam) {
  switch (phase) {
    case 2:
      if (projector) AimProjection(*projector, 5, 50);
      TurnAll(high_beam, true);  // the low beams keep their state
      break;
    case 1:
      if (projector) AimProjection(*projector, 10, 15);
      TurnAll(low_beam, true);
      break;
    case 0:
      if (projector) projector->SetActive(false);
      TurnAll(low_beam, false);
      TurnAll(high_beam, false);
      break;
    default:
      break;
  }
}

bool BlinkLit(float now, float& periodStart) {
  const float e = now - periodStart;
  if (e >= kBlinkPeriod) periodStart = now;
  return e >= kBlinkDarkTime;
}

}  // namespace game
