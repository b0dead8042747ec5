/*
 * Formats a drive's tally as one line of text, with every count at zero when there is no drive.
 */
#include "game/demo/result_line.h"

#include <cstdio>

#include "game/gameplay/drive_view.h"

namespace game {

std::string ResultLine(const DriveView* drive, const std::string& title, int stops,
                       double seconds) {
  const DriveTally t = drive ? drive->Tally() : DriveTally{};
  // A tally that counts its own stops overrides the caller's number.
  if (t.stops_total > 0) stops = t.stops_total;
  char line[512];
  // snprintf bounds the write, so an overlong title cuts the line at 511 characters.
  std::snprintf(line, sizeof line,
                "result: %s xp=%d stops=%d/%d on_time=%d mistakes=%d passengers=%d "
                "distance_km=%.2f game_s=%.1f",
                title.empty() ? "-" : title.c_str(), t.xp, t.stops_served, stops, t.on_time,
                t.mistakes, t.passengers, static_cast<double>(t.km), seconds);
  return line;
}

std::string ResultTitle(const DriveView& drive) {
  if (!drive.Ended()) return "-";
  const std::string title = drive.EndTitle();
  return title.empty() ? "-" : title;
}

}  // namespace game
