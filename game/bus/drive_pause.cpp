/*
 * Defines the shared pause flag and registers the function that clears it for each run.
 */
#include "game/bus/drive_pause.h"

#include "engine/core/run_state.h"

namespace game {

bool DrivePause::paused = false;

namespace {
void ForgetPause() {
  DrivePause::paused = false;
}
}  // namespace
KB_RUN_STATE(ForgetPause)

}  // namespace game
