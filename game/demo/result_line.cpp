#include "game/demo/result_line.h"

#include <cstdio>

#include "engine/ui/label.h"
#include "game/bus/vehicle.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/route.h"

namespace game {

std::string ResultLine(const MainGameplay* m, const std::string& title, int stops, double seconds) {
  int xp = 0, served = 0, onTime = 0, mistakes = 0, passengers = 0;
  float km = 0;
  if (m) {
    xp = m->xp_points;
    served = m->current_bus_station;
    onTime = m->tot_routes_on_time;
    mistakes = m->tot_mistakes;
    passengers = m->tot_passengers;
    if (m->route) stops = static_cast<int>(m->route->stations_time.size());
    if (m->vehicle) km = m->vehicle->distance * 0.001f;
  }
  char line[512];
  std::snprintf(line, sizeof line,
                "result: %s xp=%d stops=%d/%d on_time=%d mistakes=%d passengers=%d "
                "distance_km=%.2f game_s=%.1f",
                title.empty() ? "-" : title.c_str(), xp, served, stops, onTime, mistakes,
                passengers, static_cast<double>(km), seconds);
  return line;
}

std::string ResultTitle(const MainGameplay& m) {
  if (!m.win_or_fail || !m.wf_title) return "-";
  return m.wf_title->text;
}

}  // namespace game
