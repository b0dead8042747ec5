#pragma once
// The years the age question offers, counted from the calendar year alone: a date such as
// 29 February has no twin 15 years back, so nothing here moves whole dates.
#include <string>

namespace game {

struct AgeYears {
  int earliest;  // 80 years ago
  int start;     // 15 years ago, chosen at first
  int latest;    // 2 years ago
};

AgeYears AgeYearsFor(int year);
// The local calendar year.
int LocalYear();
// The local clock time as "HH:mm:ss".
std::string LocalClockTime();

// The loading bar's label: the percentage in its shortest decimal form, cut to four
// characters, then "%" ("33.3%", "0.33%", "100%").
std::string ProgressText(double current, double maximum);

}  // namespace game
