#pragma once
// The soak run (--soak with a free ride): the free ride drives on, and every segment of game
// time (ten minutes, or --soak-minutes) the run goes to the main menu and back into the free ride
// with the next weather. At the end of each segment it writes one line of figures to standard
// error, in order with the log's warnings, so that a script can tell which segment a warning came
// in:
//
//   soak: segment=N game_min=M frames=F avg_frame_ms=A cpu_frame_ms=C worst_frame_ms=W rss_mb=R
//         weather=NAME pools_mid=Traffic:60/12,exitpass:7/0 pools=Traffic:64/12,exitpass:7/0
//         traffic_on_road=C scene=Gameplay
// (avg_frame_ms: wall time a frame, cpu_frame_ms: the main thread's processor time a frame;
// pools: every pool's instances / those out of it, at the end of the segment's drive;
// pools_mid: the same half-way through it)
#include <chrono>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class SoakSession {
 public:
  static constexpr double kSegmentSeconds = 600;  // unless the run asks for other segments
  // Game seconds the menu stays up between two drives.
  static constexpr double kMenuSeconds = 5;

  // The free ride's map and first weather are those the drive options set.
  SoakSession(engine::Engine& engine, int map, int firstWeather,
              double segmentSeconds = kSegmentSeconds);

  // After every frame, with the run's game time so far.
  void AfterFrame(double gameSeconds);

  // At the end of the run: the figures of the segment under way, if it has any frames.
  void Finish(double gameSeconds);

  // The resident memory of this process in MB (0 when it cannot be read).
  static double ResidentMegabytes();

 private:
  void EndSegment(double gameSeconds);
  std::string PoolSizes() const;

  engine::Engine& engine_;
  int map_;
  int weather_;
  int segment_ = 0;
  double segmentSeconds_;
  double nextSegmentEnd_;
  double midSegmentAt_;
  std::string poolsMid_;       // empty until the segment's half-way mark
  double backToDriveAt_ = -1;  // when the menu is up: the game time to leave it
  long long frames_ = 0;
  double wallMs_ = 0, cpuMs_ = 0, worstMs_ = 0, lastCpuMs_ = 0;
  std::chrono::steady_clock::time_point lastFrame_;
  bool started_ = false;
};

}  // namespace app
