// The profile under strain: a write the file system refuses, and two processes writing one
// profile at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::vector<std::string> LinesStartingWith(const LogCapture& log, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : log.lines())
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

// Files may not grow past a size while it lives, as on a full disk: a write past it fails
// with EFBIG (SIGXFSZ, which would kill the process, is ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    const rlimit small{bytes, old_.rlim_max};
    ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
  bool ok_ = false;
};

// Save lines are debug lines; the level is put back afterwards.
class DebugLog {
 public:
  DebugLog() { Log::SetLevel(LogLevel::Debug); }
  ~DebugLog() { Log::SetLevel(LogLevel::Info); }
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;
};

TEST(ProfileFailures, AWriteTheDiskRefusesIsReportedAndTheLastGoodProfileIsKept) {
  const TempDir dir;
  const std::string path = dir / "profile.sqlite";
  {
    PreferenceStore store(path);
    ASSERT_TRUE(store.SetInt("xppoints", 1200));
    ASSERT_TRUE(store.SetString("mpusername", "line one\nline two"));
  }
  {
    PreferenceStore store(path);
    ASSERT_TRUE(store.persistent());
    const DebugLog debug;
    const LogCapture log;
    bool smallWrite = false, bigWrite = true;
    {
      const FileSizeLimit limit(64 * 1024);
      ASSERT_TRUE(limit.ok());
      smallWrite = store.SetInt("xppoints", 1300);
      // Far more than the files may grow by.
      bigWrite = store.SetString("big", std::string(256 * 1024, 'x'));
    }
    EXPECT_TRUE(smallWrite);
    EXPECT_FALSE(bigWrite) << "the caller is told the value was not saved";

    // What, where and why.
    const std::vector<std::string> errors = LinesStartingWith(log, "[error]");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'big'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'" + path + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("File too large"), std::string::npos) << errors[0];
    // The save lines show the one change committed and the other only tried.
    EXPECT_EQ(LinesStartingWith(log, "[debug] saved: xppoints=1300").size(), 1u);
    EXPECT_EQ(LinesStartingWith(log, "[debug] saving: big=").size(), 1u);
    EXPECT_TRUE(LinesStartingWith(log, "[debug] saved: big=").empty());

    // The session goes on with the file: what was saved reads back, and once there is room
    // again writes work.
    EXPECT_EQ(store.GetInt("xppoints"), 1300);
    EXPECT_FALSE(store.HasKey("big"));
    EXPECT_TRUE(store.SetInt("after", 1));
  }
  const LogCapture log;
  const PreferenceStore reopened(path);
  EXPECT_TRUE(reopened.persistent());
  EXPECT_TRUE(LinesStartingWith(log, "[error]").empty()) << "the profile was not set aside";
  EXPECT_EQ(reopened.GetInt("xppoints"), 1300);
  EXPECT_EQ(reopened.GetString("mpusername"), "line one\nline two");
  EXPECT_FALSE(reopened.HasKey("big"));
  EXPECT_EQ(reopened.GetInt("after"), 1);
}

TEST(ProfileFailures, SaveLinesShowEachCommittedChangeOnOneLine) {
  const TempDir dir;
  PreferenceStore store(dir / "profile.sqlite");
  const DebugLog debug;
  const LogCapture log;
  store.SetInt("xppoints", -50);
  store.SetFloat("sensitivity", 0.1f);
  store.SetString("mpusername", "a\\b\nc");
  store.DeleteKey("xppoints");
  const std::vector<std::string> saved = LinesStartingWith(log, "[debug] saved: ");
  const std::vector<std::string> expected = {
      "[debug] saved: xppoints=-50", "[debug] saved: sensitivity=0.1",
      "[debug] saved: mpusername=a\\\\b\\nc", "[debug] saved: deleted xppoints"};
  EXPECT_EQ(saved, expected);
}

// Writes saved together are committed together: another game sees none of them before the
// end and all after, and the save lines say "saved" only at the commit.
TEST(ProfileFailures, WritesSavedTogetherAreCommittedAtTheEndAllAtOnce) {
  const TempDir dir;
  const std::string path = dir / "profile.sqlite";
  PreferenceStore store(path);
  ASSERT_TRUE(store.SetInt("xppoints", 100));
  const DebugLog debug;
  const LogCapture log;
  {
    PrefsTransaction together(store);
    {
      PrefsTransaction inner(store);  // joins the outer one
      EXPECT_TRUE(store.SetInt("Map0_Route1", 2));
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(store.SetInt("xppoints", store.GetInt("xppoints") + 250));
    EXPECT_EQ(store.GetInt("xppoints"), 350);  // this game reads its own changes
    EXPECT_TRUE(LinesStartingWith(log, "[debug] saved: ").empty());
    EXPECT_EQ(LinesStartingWith(log, "[debug] saving: ").size(), 2u);
    EXPECT_TRUE(together.Commit());
    EXPECT_FALSE(together.Commit()) << "a second commit has nothing to commit";
  }
  const std::vector<std::string> expected = {"[debug] saved: Map0_Route1=2",
                                             "[debug] saved: xppoints=350"};
  EXPECT_EQ(LinesStartingWith(log, "[debug] saved: "), expected);
  const PreferenceStore other(path);
  EXPECT_EQ(other.GetInt("xppoints"), 350);
  EXPECT_EQ(other.GetInt("Map0_Route1"), 2);
}

// A game killed half-way through writes saved together keeps none of them, and its profile
// opens whole; a commit the disk refuses keeps none either.
TEST(ProfileFailures, WritesSavedTogetherAreAllOrNone) {
  const TempDir dir;
  const std::string path = dir / "profile.sqlite";
  {
    PreferenceStore store(path);
    ASSERT_TRUE(store.SetInt("xppoints", 100));
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PreferenceStore store(path);
    PrefsTransaction together(store);
    store.SetInt("Map0_Route1", 2);
    store.SetFloat("totaldistance", 3.5f);
    kill(getpid(), SIGKILL);  // before the XP and the commit
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  {
    const LogCapture log;
    PreferenceStore store(path);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(LinesStartingWith(log, "[error]").empty()) << "the profile was set aside";
    EXPECT_EQ(store.GetInt("xppoints"), 100);
    EXPECT_FALSE(store.HasKey("Map0_Route1"));
    EXPECT_FALSE(store.HasKey("totaldistance"));

    // The disk refuses the commit: none of the three is kept, and the caller is told.
    bool committed = true;
    {
      PrefsTransaction together(store);
      EXPECT_TRUE(store.SetInt("Map0_Route1", 2));
      EXPECT_TRUE(store.SetString("big", std::string(256 * 1024, 'x')));
      EXPECT_TRUE(store.SetInt("xppoints", 350));
      const FileSizeLimit limit(64 * 1024);
      ASSERT_TRUE(limit.ok());
      committed = together.Commit();
    }
    EXPECT_FALSE(committed);
    const std::vector<std::string> errors = LinesStartingWith(log, "[error]");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("3 changes"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("File too large"), std::string::npos) << errors[0];
    EXPECT_EQ(store.GetInt("xppoints"), 100);
    EXPECT_FALSE(store.HasKey("Map0_Route1"));
    EXPECT_FALSE(store.HasKey("big"));
    // Afterwards single writes commit as before.
    EXPECT_TRUE(store.SetInt("xppoints", 120));
  }
  const PreferenceStore reopened(path);
  EXPECT_EQ(reopened.GetInt("xppoints"), 120);
  EXPECT_FALSE(reopened.HasKey("Map0_Route1"));
}

// Each writer sets the shared keys to values of its own and keys only it writes; exits with
// the number of writes that failed or were logged as errors.
[[noreturn]] void Writer(const std::string& path, int id, int startFd) {
  char go = 0;
  if (read(startFd, &go, 1) != 1) _exit(100);
  int failures = 0;
  {
    const LogCapture log;
    PreferenceStore store(path);
    if (!store.persistent()) _exit(101);
    for (int i = 0; i < 400; ++i) {
      if (!store.SetInt("shared" + std::to_string(i % 20), id * 1'000'000 + i)) ++failures;
      if (!store.SetString("own" + std::to_string(id) + "_" + std::to_string(i % 10),
                           std::to_string(i)))
        ++failures;
    }
    failures += static_cast<int>(LinesStartingWith(log, "[error]").size());
  }
  _exit(failures > 99 ? 99 : failures);
}

TEST(ProfileFailures, TwoProcessesWritingOneProfileLeaveItWhole) {
  // A fresh file (both create it at once) and one that already holds values. The fresh file
  // is the racy one (both switch it to a write-ahead log and create the table together), so
  // it runs several rounds to meet the unlucky interleavings every time.
  constexpr int kFreshRounds = 16;
  for (int round = 0; round <= kFreshRounds; ++round) {
    const bool fresh = round < kFreshRounds;
    SCOPED_TRACE(fresh ? "a fresh profile, round " + std::to_string(round) : "an existing profile");
    const TempDir dir;
    const std::string path = dir / "profile.sqlite";
    if (!fresh) {
      PreferenceStore store(path);
      for (int i = 0; i < 200; ++i) store.SetInt("old" + std::to_string(i), i);
    }
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> writers;
    for (const int id : {1, 2}) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(start[1]);
        Writer(path, id, start[0]);
      }
      writers.push_back(child);
    }
    close(start[0]);
    // Both start together.
    ASSERT_EQ(write(start[1], "gg", 2), 2);
    close(start[1]);
    for (const pid_t child : writers) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes (or an error line) in writer " << child;
    }

    const LogCapture log;
    const PreferenceStore store(path);
    ASSERT_TRUE(store.persistent());
    EXPECT_TRUE(LinesStartingWith(log, "[error]").empty()) << "the profile was set aside";
    for (int k = 0; k < 20; ++k) {
      const int value = store.GetInt("shared" + std::to_string(k), -1);
      const int writer = value / 1'000'000;
      EXPECT_TRUE(writer == 1 || writer == 2) << "shared" << k << " = " << value;
      EXPECT_EQ(value % 1'000'000 % 20, k);
    }
    for (const int id : {1, 2})
      for (int k = 0; k < 10; ++k)
        EXPECT_EQ(store.GetString("own" + std::to_string(id) + "_" + std::to_string(k)),
                  std::to_string(390 + k));
    if (!fresh) {
      EXPECT_EQ(store.GetInt("old199", -1), 199);
    }
  }
}

}  // namespace
}  // namespace engine
