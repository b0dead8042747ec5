// The executable's --record and --replay, end to end: a recording that cannot be read stops
// the run before it drives, naming the file and line; a timed drive prints its result line
// and, with --stats, where its frames' time went; the recorded drive into a building counts
// its one crash.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace kbtest {
namespace {

struct RunResult {
  int status = -1;
  std::string out, err;
};

// Runs kerbside with the arguments (no shell), headless on a scratch profile in `dir`.
RunResult Kerbside(const TempDir& dir, std::vector<std::string> args) {
  std::vector<std::string> all = {std::string(KB_BIN_DIR) + "/kerbside",
                                  "--headless",
                                  "--data-dir",
                                  dir / "data",
                                  "--profile",
                                  dir / "p.sqlite",
                                  "--log-level",
                                  "error"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string out = dir / "stdout.txt", err = dir / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  RunResult run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Each line that cannot be read stops the run before it drives: exit 2, the file and the
// line named, nothing recorded.
TEST(ReplayCommandLine, ABadLineStopsTheRunWithItsLineNumber) {
  struct Case {
    const char* text;
    int line;
    const char* what;
  };
  const Case cases[] = {
      {"1 down W\n2 hold W\n", 2, "'hold' is not an action"},
      {"# a drive\n\n1 down W\nlater up W\n", 4, "'later' is not a game time"},
      {"1 down W\n2 down Q\n3 down Throttle\n", 3, "'Throttle' is not a control"},
      {"1 down W\n1.5 move W\n", 2, "W takes down and up, not move"},
      {"1 move Touch:600\n", 1, "'Touch:600': the position is not x,y"},
      {"1 move Pad:LeftX=1.5\n", 1, "'Pad:LeftX=1.5': an axis value is a number from -1 to 1"},
      {"1 up W\n", 1, "W is not down"},
      {"1 down Touch:10,10\n2 down Touch:20,20\n", 2, "Touch is already down (since line 1)"},
      {"3 down W\n2 up W\n", 2, "time 2 is before the line above's 3"},
      {"1 down W\n2 end\n3 up W\n", 3, "nothing may follow the end (line 2)"},
      {"1 down W extra\n", 1, "expected '<time> down|up|move|cancel <control>'"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir / "drive.txt";
    Write(path, c.text);
    const RunResult run =
        Kerbside(dir, {"--map", "1", "--replay", path, "--record", dir / "rec.txt"});
    EXPECT_EQ(run.status, 2) << c.text << run.err;
    const std::string expected = path + ":" + std::to_string(c.line) + ": " + c.what;
    EXPECT_NE(run.err.find(expected), std::string::npos)
        << "wanted: " << expected << "\ngot: " << run.err;
    EXPECT_EQ(run.out, "") << "the run drove: " << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "rec.txt")) << "recorded before stopping";
  }
}

TEST(ReplayCommandLine, AMissingOrUnwritableFileStopsTheRunAndNothingIsLost) {
  TempDir dir;
  const std::string missing = dir / "no-such-drive.txt";
  RunResult run = Kerbside(dir, {"--map", "1", "--replay", missing});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(missing + ": cannot be read (No such file or directory)"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "");

  // A run stopped by another option leaves an earlier recording as it was.
  const std::string earlier = dir / "earlier.txt";
  Write(earlier, "1 down W\n");
  run = Kerbside(dir, {"--map", "99", "--record", earlier});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(ReadAll(earlier), "1 down W\n");

  run = Kerbside(dir, {"--map", "1", "--record", dir / "no-such-folder/rec.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--record: " + (dir / "no-such-folder/rec.txt") + " cannot be written"),
            std::string::npos)
      << run.err;
}

TEST(ReplayCommandLine, ATimedDrivePrintsItsResultLineAndItsStages) {
  TempDir dir;
  const RunResult run = Kerbside(dir, {"--map", "1", "--route", "2", "--seconds", "3", "--stats"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Still on the route: no title yet, nothing scored, nothing served.
  EXPECT_EQ(run.out.rfind("result: - xp=0 stops=0/6 on_time=0 mistakes=0 passengers=0 "
                          "distance_km=0.00 game_s=",
                          0),
            0u)
      << run.out;
  EXPECT_NE(run.out.find("\nstats: frames=180 "), std::string::npos) << run.out;
  double share = 0;
  for (const char* stage :
       {"input", "start", "fixed", "update", "late_update", "render", "ui", "end_of_frame"}) {
    const std::string key = std::string("\nstats: stage=") + stage + " total_ms=";
    const size_t at = run.out.find(key);
    ASSERT_NE(at, std::string::npos) << key << " in\n" << run.out;
    const size_t s = run.out.find(" share=", at);
    ASSERT_NE(s, std::string::npos);
    share += std::stod(run.out.substr(s + 7));
  }
  EXPECT_NEAR(share, 100.0, 0.5) << run.out;
}

// A drive recorded as a bug report: the bus steered into the townhouse beside the start and
// held against it. The city's buildings are solid, so that is a crash, counted once.
TEST(ReplayCommandLine, ARecordedDriveIntoABuildingCountsOneCrash) {
  TempDir dir;
  const RunResult run = Kerbside(
      dir, {"--map", "1", "--route", "2", "--bus", "0", "--steering", "buttons", "--seed", "1",
            "--replay", std::string(KB_REPLAY_DATA) + "/map1_route2_into_a_building.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  // One crash: -50 XP and its one red message, though the bus is held against the wall for
  // eight seconds.
  EXPECT_EQ(run.out.rfind("result: - xp=-50 stops=0/6 on_time=0 mistakes=1 passengers=0 ", 0), 0u)
      << run.out;
}

}  // namespace
}  // namespace kbtest
