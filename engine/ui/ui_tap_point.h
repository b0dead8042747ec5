#pragma once
// Where a finger would press a widget named by its object path ("HUD/Panel_Pause/box/btn"):
// the root's name, then child names, "/"-separated. Shared by the UI automation of tests and
// by the game's own demo players, which press the UI as a person would.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class Engine;
class Object;
class UiModule;

// The object at a path; null when none.
Object* FindByPath(Engine& engine, std::string_view path);

// The middle of the widget at `path` in touch coordinates (pixels, origin bottom left), when a
// finger could press it there now: it exists, is active, visible (not faded out or scaled to
// nothing) and on top at its middle. Otherwise nullopt, with the reason in `why`.
std::optional<Vec2> TapPoint(Engine& engine, UiModule& ui, std::string_view path,
                             std::string* why = nullptr);

}  // namespace engine
