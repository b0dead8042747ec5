#pragma once
// Where a run's frame time went, stage by stage, as --stats prints it: one line a stage with
// its total, its mean per frame and its share of the frames' time; and the traffic's line.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/traffic/ai_traffic.h"

namespace app {

std::vector<std::string> StageReport(const engine::FrameStageTimes& times);

// "traffic: on_road=N spawned=M returned=K": the AI cars on the road at the end, and those
// put on the road and given back to the pool over the run.
std::string TrafficLine(const game::AI_Traffic::Totals& totals);

}  // namespace app
