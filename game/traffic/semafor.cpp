#include "game/traffic/semafor.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {

KB_COMPONENT(Semafor)

std::int32_t Semafor::WholeSeconds() const {
  return static_cast<std::int32_t>(engine().clock().time());
}

std::optional<Semafor::GreenPhase> Semafor::GreenFor(const SemaforPart& head) const {
  if (semOn < 0 || semOn >= static_cast<int>(semafoare.size())) return std::nullopt;
  if (semafoare[static_cast<size_t>(semOn)].get() != &head) return std::nullopt;
  return GreenPhase{static_cast<float>(greenTime - passedSeconds), passedSeconds <= 1};
}

void Semafor::ChangeLights() {
  for (size_t i = 0; i < semafoare.size(); ++i) {
    SemaforPart* const head = semafoare[i].get();
    if (!head) continue;
    if (static_cast<std::int32_t>(i) == semOn)
      head->SetGreen();
    else
      head->SetRed();
  }
}

void Semafor::Start() {
  if (semafoare.empty()) {
    // Nothing to cycle; stop here instead of indexing an empty list every frame.
    engine::Log::Errorf("Semafor '{}': the junction has no light heads; its lights stay off",
                        name());
    SetEnabled(false);
    return;
  }
  semOn = 0;
  ChangeLights();
  startTime = WholeSeconds();
}

void Semafor::LateUpdate() {
  if (semafoare.empty()) return;
  const std::int32_t now = WholeSeconds();
  passedSeconds = now - startTime;
  // Equalities on the whole-second count: each switch happens on the frames of one second.
  if (passedSeconds == greenTime - 2) {
    if (SemaforPart* const head = semafoare[static_cast<size_t>(semOn)].get()) head->SetYellow();
  } else if (passedSeconds == greenTime) {
    startTime = now;
    semOn = (semOn + 1) % static_cast<std::int32_t>(semafoare.size());
    ChangeLights();
  }
}

}  // namespace game
