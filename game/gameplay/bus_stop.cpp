#include "game/gameplay/bus_stop.h"

#include <string>

#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/bus/vehicle.h"
#include "game/gameplay/fast_loader.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(BusStop)

namespace {

constexpr int kPatterns[10][BusStop::kWaiting] = {
    {0, 1, 1, 1, 0, 0, 0}, {0, 0, 1, 0, 1, 1, 0}, {1, 0, 1, 0, 0, 0, 1}, {0, 1, 0, 1, 1, 0, 0},
    {1, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1, 1, 1}, {0, 1, 0, 1, 0, 0, 1}, {0, 0, 0, 1, 1, 1, 0},
    {0, 1, 0, 1, 0, 1, 0}, {0, 0, 0, 1, 0, 1, 1},
};

constexpr float kRefillSeconds = 30;

float Now() {
  return static_cast<float>(engine::Time::time());
}

}  // namespace

std::array<int, BusStop::kWaiting> BusStop::RandomSequence(int seed) {
  std::array<int, kWaiting> out{};
  if (seed < 0 || seed >= 10) return out;
  for (int i = 0; i < kWaiting; ++i) out[static_cast<size_t>(i)] = kPatterns[seed][i];
  return out;
}

void BusStop::Awake() {
  if (Level::multiplayer != 0) mainLoader = FindMainLoader(*this);
}

void BusStop::Start() {
  if (final_stop) {
    for (const auto& p : pasageri)
      if (p) engine().Destroy(p->object());
    pasageri.clear();
    return;
  }
  if (pasageri.size() != kWaiting)
    engine::Log::Warning("BusStop '" + name() + "': " + std::to_string(pasageri.size()) +
                         " waiting figures, the stop template should hold 7");
  const auto pattern = RandomSequence(engine::Random::Range(0, 10));
  std::vector<engine::Ref<Pasager>> staying;
  for (size_t i = 0; i < pasageri.size(); ++i) {
    // Figures beyond the seventh have no pattern entry and leave like the unchosen.
    const bool keep = i < pattern.size() && pattern[i] == 1;
    if (keep)
      staying.push_back(pasageri[i]);
    else if (pasageri[i])
      engine().Destroy(pasageri[i]->object());
  }
  pasageri = std::move(staying);
}

void BusStop::PassengersGo(engine::Ref<Vehicle> veh) {
  Vehicle* bus = veh.get();
  if (!bus) return;
  for (const auto& ref : pasageri) {
    Pasager* p = ref.get();
    if (!p) continue;
    for (size_t k = 0; k < 4; ++k) {
      if (k + 1 >= p->path_points.size() || k >= bus->passenger_steps.size()) break;
      engine::Object* point = p->path_points[k + 1].get();
      engine::Object* step = bus->passenger_steps[k].get();
      if (point && step) point->transform().SetPosition(step->transform().position());
    }
    p->GoToBus(&bus->object());
  }
  if (glow) glow->SetActive(false);
  if (Level::multiplayer != 0) {
    last_update_respawn = Now();
    need_to_respawn = true;
  }
}

void BusStop::LateUpdate() {
  if (!need_to_respawn || Now() - last_update_respawn <= kRefillSeconds) return;
  need_to_respawn = false;
  const MainLoader* loader = mainLoader.get();
  if (!loader || !loader->bus_stop_mp.asset) {
    if (!loader)
      ReportNoMainLoader(*this, missingLoaderReported_);
    else
      engine::Log::Error("BusStop '" + name() +
                         "': the MainLoader has no multiplayer bus-stop template; the stop "
                         "stays empty");
    return;
  }
  const engine::Transform& at = transform();
  engine::Instantiate(*loader->bus_stop_mp.asset, engine(), at.position(), at.rotation());
  engine().Destroy(object());
}

}  // namespace game
