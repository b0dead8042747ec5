// Registers AI_Car with the loader, with no behaviour, while the traffic's own implementation
// of the car is not in game/traffic yet: the car templates are written and checked through
// the component's reflection table, so the table must be known. content/traffic/CMakeLists.txt
// adds this file only when game/traffic/ai_car.cpp does not exist.
#include "game/traffic/ai_car.h"

namespace game {

KB_COMPONENT(AI_Car)

void AI_Car::Start() {}
void AI_Car::FixedUpdate() {}
void AI_Car::LateUpdate() {}
void AI_Car::OnTriggerEnter(engine::Collider&) {}
void AI_Car::OnTriggerExit(engine::Collider&) {}
void AI_Car::OnCollisionEnter(const engine::Collision&) {}
void AI_Car::Initiate(AI_Traffic&, bool, std::vector<engine::Ref<engine::Object>>&, std::int32_t,
                      engine::Object&, bool, bool) {}
void AI_Car::Lights(bool) {}
void AI_Car::StopLights(bool) {}
engine::Color AI_Car::GetRandomColor() {
  return engine::Color::White();
}
void AI_Car::KillMe() {}
void AI_Car::CheckInFront() {}
void AI_Car::NavigateTowardsWaypoint() {}

}  // namespace game
