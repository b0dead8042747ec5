#pragma once
// Small writers for the driving HUD. Scenes and content may lack a widget (fixture scenes,
// a template that forgot one); every write goes through these, which skip a dead reference so
// that the drive loop never stops over a missing label or panel.
#include <optional>
#include <string>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"

namespace game::hud {

inline void Show(const engine::Ref<engine::Object>& o, bool on) {
  if (engine::Object* p = o.get()) p->SetActive(on);
}
// The object that carries a component (a label, a slider, a widget).
template <class C>
void Show(const engine::Ref<C>& c, bool on) {
  if (C* p = c.get()) p->object().SetActive(on);
}

inline bool Shown(const engine::Ref<engine::Object>& o) {
  const engine::Object* p = o.get();
  return p && p->activeSelf();
}

inline void SetText(const engine::Ref<engine::UiLabel>& l, std::string text) {
  if (engine::UiLabel* p = l.get()) p->text = std::move(text);
}

inline void SetColor(const engine::Ref<engine::UiLabel>& l, const engine::Color& c) {
  if (engine::UiLabel* p = l.get()) p->color = c;
}

inline void Play(const engine::Ref<engine::AudioSource>& s) {
  if (engine::AudioSource* p = s.get()) p->Play();
}

// What a turn-signal button asks of the bus, given the button (-1 left, 1 right) and the
// blinkers now running: a second press on the running side switches off, the other side takes
// over, and with both off the pressed side starts. Nothing (nullopt) in every other case, such
// as both sides on, which only the hazard lights produce.
inline std::optional<int> TurnSignalRequest(int dir, bool left_on, bool right_on) {
  if ((dir == -1 && left_on) || (dir == 1 && right_on)) return 0;
  if (dir == 1 && left_on) return 1;
  if (dir == -1 && right_on) return -1;
  if (!left_on && !right_on) return dir;
  return std::nullopt;
}

}  // namespace game::hud
