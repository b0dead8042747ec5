/*
 * Derives the offered years and the clock text from local time, and a loading label from two
 * amounts.
 */
#include "game/frontend/age_years.h"

#include <charconv>
#include <ctime>

namespace game {
namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

AgeYears AgeYearsFor(int year) {
  return {year - 80, year - 15, year - 2};
}

int LocalYear() {
  return LocalNow().tm_year + 1900;
}

std::string LocalClockTime() {
  const std::tm local = LocalNow();
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

std::string ProgressText(double current, double maximum) {
  // A maximum of zero or less counts as fully loaded.
  const double percent = maximum > 0 ? current / maximum * 100.0 : 100.0;
  char digits[64];
  const auto end = std::to_chars(digits, digits + sizeof digits, percent).ptr;
  std::string text(digits, end);
  // The digits are cut, not rounded: 2 of 3 reads "66.6%".
  if (text.size() > 4) text.resize(4);
  return text + "%";
}

}  // namespace game
