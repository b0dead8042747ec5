// The distance left, in the unit of the speed label.
#include "game/guidance/distance_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Short distances round to 5 m (43 gives 45), longer ones to 10 (334 gives 330). Kilometres begin
// where rounding would reach 1000: 994 stays "990 m", 996 becomes "1.0 km". Negative and NaN
// inputs read as zero.
TEST(DistanceTextTest, MetricAndImperialRoundAsTheyGrow) {
  const struct {
    float metres;
    bool imperial;
    const char* text;
  } cases[] = {
      {0, false, "0 m"},
      {-4, false, "0 m"},
      {std::numeric_limits<float>::quiet_NaN(), false, "0 m"},
      {43, false, "45 m"},
      {97, false, "95 m"},
      {334, false, "330 m"},
      {994, false, "990 m"},
      {996, false, "1.0 km"},
      {1234, false, "1.2 km"},
      {12345, false, "12.3 km"},
      {46, true, "50 yd"},    // 50.3 yd
      {330, true, "360 yd"},  // 360.9 yd
      {800, true, "870 yd"},  // 874.9 yd
      {805, true, "0.5 mi"},
      {1609.344f, true, "1.0 mi"},
      {4000, true, "2.5 mi"},
  };
  // The metres are printed on failure to identify the row.
  for (const auto& c : cases)
    EXPECT_EQ(game::FormatDistance(c.metres, c.imperial), c.text) << c.metres;
}

}  // namespace
