#pragma once
// The screens' widget fades, run as routines of the component that starts them.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/widget.h"

namespace game {

// Alpha from 0 to 1 over d seconds, whatever it was before.
engine::Routine FadeWidgetIn(engine::Ref<engine::Widget> w, float d);
// Alpha from where it is to 0 over d seconds.
engine::Routine FadeWidgetOut(engine::Ref<engine::Widget> w, float d);

}  // namespace game
