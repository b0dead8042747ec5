#pragma once
// The one-line result of a drive, as the demo driver and a timed run print it:
// "result: TITLE xp=N stops=A/B on_time=C mistakes=D passengers=E distance_km=F game_s=G".
#include <string>

namespace game {

class DriveView;

// From the drive's view (null: a line of zeros). `title` is the end panel's title, "-"
// while the route is still running (an empty one is written "-"); `stops` is the number of
// stops when the drive has no route record to count them; `seconds` the drive's game time.
std::string ResultLine(const DriveView* drive, const std::string& title, int stops, double seconds);

// The title of a drive as the line shows it: the end panel's, once the drive is won or lost.
std::string ResultTitle(const DriveView& drive);

}  // namespace game
