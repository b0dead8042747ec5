#include "app/screenshot_schedule.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace app {

ScreenshotSchedule::ScreenshotSchedule(std::string path, std::vector<double> times)
    : path_(std::move(path)), times_(std::move(times)), taken_(times_.size(), false) {}

std::string ScreenshotSchedule::PathFor(size_t i) const {
  if (times_.size() <= 1) return path_;
  const std::filesystem::path p(path_);
  std::filesystem::path numbered = p;
  numbered.replace_filename(p.stem().string() + "-" + std::to_string(i + 1) +
                            p.extension().string());
  return numbered.string();
}

std::vector<std::string> ScreenshotSchedule::TakeDue(double gameSeconds) {
  std::vector<std::string> due;
  for (size_t i = 0; i < times_.size(); ++i)
    // The same tolerance as the run's own --seconds limit: a moment on a frame boundary counts.
    if (!taken_[i] && gameSeconds >= times_[i] - 1e-9) {
      taken_[i] = true;
      due.push_back(PathFor(i));
    }
  return due;
}

std::vector<std::string> ScreenshotSchedule::Missed() const {
  std::vector<std::string> missed;
  for (size_t i = 0; i < times_.size(); ++i)
    if (!taken_[i]) {
      char at[32];
      std::snprintf(at, sizeof at, "%g s", times_[i]);
      missed.push_back(std::string(at) + " -> " + PathFor(i));
    }
  return missed;
}

}  // namespace app
