// The options for shots in the middle of a drive: the start view, the moments of the
// screenshots and their numbered files, and the fixed frame time with a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/screenshot_schedule.h"

namespace {

using app::Options;

// Parses a command line; returns the exit code asked for, or -1 to go on. What the parser
// prints about a refusal is swallowed.
int Parse(std::vector<std::string> args, Options& out) {
  args.insert(args.begin(), "kerbside");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const auto code = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return code ? *code : -1;
}

TEST(ShotOptions, AcceptedLines) {
  Options o;
  ASSERT_EQ(Parse({"--camera", "3", "--fixed-step", "--screenshot", "s.png", "--screenshot-at",
                   "2.5", "--screenshot-at", "0", "--screenshot-at", "1"},
                  o),
            -1);
  EXPECT_EQ(o.camera, 3);
  EXPECT_TRUE(o.fixedStep);
  EXPECT_EQ(o.screenshot, "s.png");
  // In the order given: that order numbers the files.
  EXPECT_EQ(o.screenshotAt, (std::vector<double>{2.5, 0, 1}));

  Options plain;
  ASSERT_EQ(Parse({"--screenshot", "s.png"}, plain), -1);
  EXPECT_FALSE(plain.camera);
  EXPECT_FALSE(plain.fixedStep);
  EXPECT_TRUE(plain.screenshotAt.empty());  // the shot is taken at the end
}

TEST(ShotOptions, RefusedLines) {
  const std::vector<std::vector<std::string>> cases = {
      {"--camera", "4"},
      {"--camera", "-1"},
      {"--camera", "top"},
      {"--steering", "joystick"},
      {"--screenshot-at", "3"},  // no file to save to
      {"--screenshot", "s.png", "--screenshot-at", "-1"},
      {"--screenshot", "s.png", "--screenshot-at", "soon"},
  };
  for (const auto& args : cases) {
    Options o;
    EXPECT_GT(Parse(args, o), 0) << args[0] << " " << args[1];
  }
}

TEST(ScreenshotSchedule, OneMomentKeepsThePathSeveralAreNumbered) {
  EXPECT_EQ(app::ScreenshotSchedule("out/shot.png", {4}).PathFor(0), "out/shot.png");
  const app::ScreenshotSchedule several("out/shot.png", {4, 1, 9});
  EXPECT_EQ(several.PathFor(0), "out/shot-1.png");
  EXPECT_EQ(several.PathFor(2), "out/shot-3.png");
  EXPECT_EQ(app::ScreenshotSchedule("shot", {1, 2}).PathFor(1), "shot-2");
}

TEST(ScreenshotSchedule, EachShotIsDueOnceWhenItsMomentComes) {
  app::ScreenshotSchedule shots("s.png", {2, 0.5, 2});
  EXPECT_TRUE(shots.TakeDue(0.25).empty());
  EXPECT_EQ(shots.TakeDue(0.5), (std::vector<std::string>{"s-2.png"}));
  EXPECT_TRUE(shots.TakeDue(1).empty());
  // A frame that jumps past a moment still takes it; two shots at one moment are both taken.
  EXPECT_EQ(shots.TakeDue(3), (std::vector<std::string>{"s-1.png", "s-3.png"}));
  EXPECT_TRUE(shots.TakeDue(10).empty());
  EXPECT_TRUE(shots.Missed().empty());

  app::ScreenshotSchedule late("s.png", {1, 60});
  late.TakeDue(5);
  EXPECT_EQ(late.Missed(), (std::vector<std::string>{"60 s -> s-2.png"}));
}

}  // namespace
