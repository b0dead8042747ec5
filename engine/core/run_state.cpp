#include "engine/core/run_state.h"

#include <vector>

namespace engine {
namespace {

// A function-local list, so registrations from any translation unit's static initialisers
// find it built whatever the order of initialisation.
std::vector<RunStateReset>& Resets() {
  static std::vector<RunStateReset> resets;
  return resets;
}

}  // namespace

bool RegisterRunStateReset(RunStateReset reset) {
  if (reset) Resets().push_back(reset);
  return true;
}

void ResetRunState() {
  for (const RunStateReset reset : Resets()) reset();
}

}  // namespace engine
