// Reading a route's road path: a good file, and bad ones refused with what is wrong and where.
#include <gtest/gtest.h>

#include <cmath>

#include "game/guidance/route_path.h"

namespace kbtest {
namespace {

constexpr const char* kGood = R"({"format": "kerbside-route-path", "version": 1,
  "route": "map1/route0", "points": [[0, 0, 0], [0, 0, 10], [5, 0, 15]],
  "stops": [{"placeholder": "Bus_Stop_Finish", "path_index": 2}], "marks": []})";

TEST(RoutePathTest, ReadsPointsAndStopsAndWorksOutMissingDistances) {
  std::string error;
  const auto path = game::ParseRoutePath(kGood, "RoutePaths/map1/route0", error);
  ASSERT_TRUE(path) << error;
  ASSERT_EQ(path->s.size(), 3u);
  EXPECT_FLOAT_EQ(path->s[1], 10);
  ASSERT_EQ(path->stops.size(), 1u);
  EXPECT_NEAR(path->stops[0].path_s, 10 + std::sqrt(50.0f), 1e-4);
  EXPECT_EQ(path->stops[0].lane_pos, path->points[2])
      << "a stop without lane_pos sits on its point";
}

TEST(RoutePathTest, RefusesBadFilesSayingWhatAndWhere) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"{not json", "not valid JSON"},
      {R"({"format": "other", "points": [[0,0,0],[0,0,1]]})", "\"format\""},
      {R"({"format": "kerbside-route-path", "points": [[0,0,0]]})", "at least two points"},
      {R"({"format": "kerbside-route-path", "points": [[0,0,0],[0,1]]})", "point 1"},
      {R"({"format": "kerbside-route-path", "points": [[0,0,0],[0,0,1]], "s": [0, -1]})",
       "\"s\" falls"},
      {R"({"format": "kerbside-route-path", "points": [[0,0,0],[0,0,1]],
           "stops": [{"path_index": 7}]})",
       "outside the path"},
      // Entries of the wrong kind are refused, not thrown out of the reader.
      {R"({"format": 5, "points": [[0,0,0],[0,0,1]]})", "\"format\""},
      {R"({"format": "kerbside-route-path", "route": [], "points": [[0,0,0],[0,0,1]]})",
       "\"route\" is not a text"},
      {R"({"format": "kerbside-route-path", "points": [[0,0,0],[0,0,1]],
           "stops": [{"placeholder": 1, "path_index": 1}]})",
       "stop 0: \"placeholder\" is not a text"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(game::ParseRoutePath(c.text, "RoutePaths/x", error)) << c.text;
    EXPECT_NE(error.find("RoutePaths/x: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace kbtest
