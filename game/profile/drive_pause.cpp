#include "game/profile/drive_pause.h"

#include "engine/core/run_state.h"

namespace game {
namespace {

void ForgetDrivePause() {
  DrivePause::on = false;
}

}  // namespace
KB_RUN_STATE(ForgetDrivePause)

}  // namespace game
