#pragma once
// State that a game keeps for one run of the engine outside any scene (drive parameters, a
// pause flag, held-button flags) lives in statics because every scene reads it; each such
// piece registers how to start it afresh, and every new Engine does that before anything
// runs. So a run never sees what an earlier run (a test before it, say) left behind.
//
//   KB_RUN_STATE(Level::ResetDriveParameters)
namespace engine {

using RunStateReset = void (*)();

// Registers a reset; called from static initialisers, so it must not need a running engine.
bool RegisterRunStateReset(RunStateReset reset);

// Calls every registered reset, in registration order. The Engine's constructor calls it.
void ResetRunState();

}  // namespace engine

#define KB_RUN_STATE_CAT2(a, b) a##b
#define KB_RUN_STATE_CAT(a, b) KB_RUN_STATE_CAT2(a, b)
#define KB_RUN_STATE(fn)                                                                         \
  namespace {                                                                                    \
  [[maybe_unused]] const bool KB_RUN_STATE_CAT(kb_run_state_,                                    \
                                               __LINE__) = ::engine::RegisterRunStateReset(&fn); \
  }
