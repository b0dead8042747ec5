// A drive whose input is recorded replays to the same drive: a scripted headless drive on
// the steering wheel, with the accelerator, a pause and a tap on a button, is recorded; the
// recording played back in a fresh game ends in the same frame with the same result line and
// the bus in the same place.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "engine/input/input_module.h"
#include "replay_game.h"
#include "tests/support/read_file.h"

namespace kbtest {
namespace {

constexpr int kFrames = 600;  // ten seconds at 60 Hz

// The player's hands, frame by frame. The wheel sits at the bottom left of a 1280 x 720 screen
// (centre 145, 145 in screen pixels, origin bottom left).
void Script(engine::InputModule& in, int frame, int& finger) {
  using engine::KeyCode;
  const engine::Vec2 centre(145, 145);
  if (frame == 60) in.InjectKeyDown(KeyCode::W);
  if (frame == 120) finger = in.InjectTouchDown(centre + engine::Vec2(0, 115));  // the rim's top
  if (frame > 120 && frame <= 150) {
    // An eighth of a turn clockwise along the rim: the bus bears right.
    const float a = static_cast<float>(frame - 120) / 30.0f * 0.7853982f;
    in.InjectTouchMove(finger, centre + 115.0f * engine::Vec2(std::sin(a), std::cos(a)));
  }
  if (frame == 240) in.InjectTouchUp(finger);
  // P pauses the drive; while it stands still, P again resumes it.
  if (frame == 300 || frame == 330) in.InjectKeyDown(KeyCode::P);
  if (frame == 301 || frame == 331) in.InjectKeyUp(KeyCode::P);
  if (frame == 420) {
    in.InjectKeyUp(KeyCode::W);
    in.InjectKeyDown(KeyCode::S);
  }
  if (frame == 480) in.InjectKeyUp(KeyCode::S);
  // A finger's tap on the camera button (top right).
  if (frame == 500) in.InjectTap(engine::Vec2(1106, 720 - 128));
}

TEST(ReplayDrive, ARecordedDriveReplaysToTheSameResultAndBusPosition) {
  TempDir dir;
  app::Options drive;
  drive.map = 1;
  drive.route = 0;
  drive.bus = 0;
  drive.steering = 2;  // the on-screen wheel
  const std::string path = dir / "drive.txt";

  std::string line;
  engine::Vec3 bus{};
  {
    ReplayGame recorded(drive, path, std::nullopt);
    int finger = 0;
    double pausedAt = -1;
    for (int f = 0; f < kFrames; ++f) {
      Script(recorded.input(), f, finger);
      recorded.Frame();
      if (f == 310) pausedAt = recorded.engine().clock().time();
      if (f == 320) {
        EXPECT_EQ(recorded.engine().clock().time(), pausedAt) << "not paused";
      }
    }
    EXPECT_GT(recorded.engine().clock().time(), pausedAt + 3) << "not resumed";
    ASSERT_TRUE(recorded.FinishRecording());
    line = recorded.ResultLine();
    ASSERT_TRUE(recorded.BusPosition());
    bus = *recorded.BusPosition();
    EXPECT_GT(recorded.BusDistance().value_or(0), 10.0f)
        << "the bus did not drive: " << recorded.ResultLine();
  }
  EXPECT_EQ(line.rfind("result: - xp=", 0), 0u) << line;

  const std::string text = ReadAll(path);
  EXPECT_NE(text.find(" move Touch:"), std::string::npos) << text;
  // The resume is pressed while the clock stands still: a frame count tells its frame.
  EXPECT_TRUE(std::regex_search(text, std::regex("\\+[0-9]+ down P\n"))) << text;
  std::vector<engine::RecordedEvent> events;
  std::string error;
  ASSERT_TRUE(engine::ReadRecording(path, events, error)) << error;

  ReplayGame replayed(drive, "", std::move(events));
  ASSERT_TRUE(replayed.RunToReplayEnd(kFrames + 60));
  EXPECT_EQ(replayed.frames(), kFrames);
  EXPECT_EQ(replayed.ResultLine(), line);
  ASSERT_TRUE(replayed.BusPosition());
  EXPECT_EQ(*replayed.BusPosition(), bus);
}

}  // namespace
}  // namespace kbtest
