#pragma once
// Where a run's frame time went, stage by stage, as --stats prints it: one line a stage with
// its total, its mean per frame and its share of the frames' time.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace app {

std::vector<std::string> StageReport(const engine::FrameStageTimes& times);

}  // namespace app
