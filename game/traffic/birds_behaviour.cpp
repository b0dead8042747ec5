#include "game/traffic/birds_behaviour.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/system_info.h"
#include "game/traffic/bird_flight.h"

namespace game {

KB_COMPONENT(BirdsBehaviour)

namespace {

constexpr int kLowestQualityWithBirds = 3;

}  // namespace

void BirdsBehaviour::Start() {
  if (engine::SystemInfo::graphicsQualityLevel() < kLowestQualityWithBirds) {
    SetEnabled(false);
    return;
  }
  if (!birdsPrefab) {
    engine::Log::Errorf("BirdsBehaviour '{}': no flock template (birdsPrefab '{}'); no birds here",
                        name(), birdsPrefab.path);
    SetEnabled(false);
    return;
  }
  birdTimer = static_cast<float>(engine().random().Range(2, 5));
}

void BirdsBehaviour::Update() {
  const double now = engine().clock().time();
  if (!(birdTimer < now)) return;
  engine::Object* flock = engine::Instantiate(*birdsPrefab.get(), engine(), transform().position(),
                                              transform().rotation());
  if (flock && !flock->GetComponent<BirdFlight>()) flock->AddComponent<BirdFlight>();
  birdTimer = static_cast<float>(now) + static_cast<float>(engine().random().Range(5, 20));
}

}  // namespace game
