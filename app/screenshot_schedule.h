#pragma once
// Screenshots taken in the middle of a run: each at a moment of game time, each to its own
// file. One moment saves to the path as given; several number the path in the order the
// moments were given ("shot.png" -> "shot-1.png", "shot-2.png", ...).
#include <string>
#include <vector>

namespace app {

class ScreenshotSchedule {
 public:
  ScreenshotSchedule(std::string path, std::vector<double> times);

  // The file of the i-th moment (in the order given).
  std::string PathFor(size_t i) const;
  // The files whose moment has come by gameSeconds and that were not handed out before;
  // each is handed out once.
  std::vector<std::string> TakeDue(double gameSeconds);
  // "S s -> path" for each moment never handed out (the run ended first).
  std::vector<std::string> Missed() const;
  bool empty() const { return times_.empty(); }

 private:
  std::string path_;
  std::vector<double> times_;
  std::vector<bool> taken_;
};

}  // namespace app
