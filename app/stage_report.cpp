#include "app/stage_report.h"

#include <cstdio>

namespace app {

std::vector<std::string> StageReport(const engine::FrameStageTimes& t) {
  std::vector<std::string> lines;
  const double total = t.total();
  for (size_t i = 0; i < engine::kFrameStageCount; ++i) {
    const double s = t.seconds[i];
    char line[160];
    std::snprintf(line, sizeof line, "stats: stage=%s total_ms=%.3f mean_ms=%.4f share=%.1f%%",
                  engine::FrameStageName(static_cast<engine::FrameStage>(i)), s * 1000.0,
                  t.frames > 0 ? s * 1000.0 / static_cast<double>(t.frames) : 0.0,
                  total > 0 ? s * 100.0 / total : 0.0);
    lines.emplace_back(line);
  }
  return lines;
}

std::string TrafficLine(const game::AI_Traffic::Totals& totals) {
  char line[96];
  std::snprintf(line, sizeof line, "traffic: on_road=%d spawned=%d returned=%d", totals.on_road,
                totals.spawned, totals.returned);
  return line;
}

}  // namespace app
