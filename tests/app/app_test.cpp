// The kerbside executable end to end: a headless run and a windowed run on the software
// renderer, each leaving what a player would find afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "engine/core/engine.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/system_info.h"
#include "game/profile/device_class.h"
#include "tests/support/read_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs kerbside with the arguments (no shell); returns its exit status. With stdoutPath
// (stderrPath), its standard output (error) goes to that file.
int RunKerbside(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                const std::string& stdoutPath = "", const std::string& stderrPath = "") {
  std::vector<std::string> all = {std::string(KB_BIN_DIR) + "/kerbside"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings = env;
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!stdoutPath.empty())
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  if (!stderrPath.empty())
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    dir = fs::temp_directory_path() /
          ("kb_app_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~AppTest() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(AppTest, HeadlessRunExitsCleanlyAndLeavesAProfile) {
  const std::string profile = (dir / "p.sqlite").string();
  ASSERT_EQ(RunKerbside({"--headless", "--frames", "120", "--profile", profile, "--data-dir",
                         (dir / "data").string(), "--log-level", "warning"}),
            0);
  ASSERT_TRUE(fs::exists(profile));
  engine::PreferenceStore store(profile);
  EXPECT_TRUE(store.persistent());  // opened as a preference database, not set aside
  store.SetInt("probe", 7);
  EXPECT_EQ(store.GetInt("probe"), 7);
}

// Whichever way a run starts, the profile carries this machine's class before any scene reads
// it: here a drive straight from the command line over a profile that said otherwise.
TEST_F(AppTest, EveryStartWritesTheDeviceClass) {
  const std::string profile = (dir / "p.sqlite").string();
  {
    engine::PreferenceStore store(profile);
    store.SetInt("devicerange", 7);
  }
  ASSERT_EQ(RunKerbside({"--headless", "--map", "1", "--frames", "30", "--profile", profile,
                         "--data-dir", (dir / "data").string(), "--log-level", "warning"}),
            0);
  engine::PreferenceStore store(profile);
  EXPECT_EQ(store.GetInt("devicerange", -1), game::DeviceClassFor(engine::ReadSystemMemoryMB()));
}

TEST_F(AppTest, UnknownSceneAndBadOptionFail) {
  const std::string data = (dir / "data").string();
  EXPECT_EQ(RunKerbside({"--headless", "--frames", "2", "--data-dir", data, "--scene", "Nowhere",
                         "--log-level", "off"}),
            2);
  EXPECT_NE(RunKerbside({"--frames", "-3"}), 0);
}

TEST_F(AppTest, DriveOptionsThatNameNoContentOrNoWeatherFail) {
  const std::string data = (dir / "data").string();
  EXPECT_EQ(RunKerbside({"--headless", "--frames", "2", "--data-dir", data, "--map", "99",
                         "--log-level", "off"}),
            2);
  EXPECT_NE(RunKerbside({"--headless", "--frames", "2", "--data-dir", data, "--free-ride",
                         "--weather", "sunny"}),
            0);
}

// A soak run goes from the free ride to the menu and back with the next weather at every
// segment's end, and says so in one line a segment; it is a free ride or nothing.
TEST_F(AppTest, SoakRunCyclesDriveMenuDriveWithTheNextWeather) {
  const std::string data = (dir / "data").string();
  const std::string err = (dir / "err.txt").string();
  ASSERT_EQ(RunKerbside({"--headless", "--soak", "--soak-minutes", "0.5", "--free-ride", "--map",
                         "0", "--weather", "night-snow", "--seconds", "70", "--data-dir", data},
                        {}, "", err),
            0);
  const std::string text = kbtest::ReadAll(err);
  std::vector<std::string> segments;
  int loads = 0;
  for (size_t at = 0, end = 0; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.rfind("soak: segment=", 0) == 0) segments.push_back(line);
    if (line.find("LoadGameplay: released") != std::string::npos) ++loads;
  }
  ASSERT_EQ(segments.size(), 3u) << text;  // two whole segments and the run's last 10 s
  EXPECT_NE(segments[0].find("weather=night_snow "), std::string::npos) << segments[0];
  EXPECT_NE(segments[1].find("weather=night_fog "), std::string::npos) << segments[1];
  EXPECT_NE(segments[2].find("weather=day_sunny "), std::string::npos) << segments[2];
  for (const std::string& s : segments) {
    EXPECT_NE(s.find(" rss_mb="), std::string::npos) << s;
    EXPECT_NE(s.find(" pools=Traffic:"), std::string::npos) << s;
  }
  // Into the first drive, then to the menu and back twice.
  EXPECT_EQ(loads, 5) << text;

  EXPECT_EQ(RunKerbside({"--headless", "--soak", "--map", "0", "--data-dir", data}, {}, "",
                        (dir / "refused.txt").string()),
            2);
  EXPECT_NE(kbtest::ReadAll(dir / "refused.txt").find("--soak: a soak run is a free ride"),
            std::string::npos);
}

// The attract drive of `make play` without a display: the demo driver drives the tutorial
// route to its end panel and the run reports the result.
TEST_F(AppTest, HeadlessDemoDrivePrintsItsResult) {
  const std::string out = (dir / "out.txt").string();
  ASSERT_EQ(RunKerbside({"--headless", "--demo", "--map", "0", "--route", "0", "--seed", "1",
                         "--profile", (dir / "p.sqlite").string(), "--data-dir",
                         (dir / "data").string(), "--stats", "--log-level", "warning"},
                        {}, out),
            0);
  const std::string text = kbtest::ReadAll(out);
  EXPECT_EQ(text.rfind("result: ROUTE COMPLETE! ", 0), 0u) << text;
  EXPECT_NE(text.find("\nstats: frames="), std::string::npos) << text;
  EXPECT_NE(text.find("\ntraffic: on_road="), std::string::npos) << text;
}

// The game played through its menus on a fresh profile: the age question, the logo, the
// career, the garage's bus, the tutorial, the end panel's MENU, and the menu again, whose
// header shows what the profile holds.
TEST_F(AppTest, HeadlessDemoThroughTheMenusComesBackWithTheXp) {
  const std::string out = (dir / "out.txt").string();
  const std::string profile = (dir / "p.sqlite").string();
  ASSERT_EQ(RunKerbside({"--headless", "--demo", "--seed", "1", "--profile", profile, "--data-dir",
                         (dir / "data").string(), "--log-level", "warning"},
                        {}, out),
            0);
  const std::string text = kbtest::ReadAll(out);
  EXPECT_EQ(text.rfind("result: ROUTE COMPLETE! ", 0), 0u) << text;
  const size_t menu = text.find("\nmenu: xp=");
  ASSERT_NE(menu, std::string::npos) << text;
  const int shown = std::stoi(text.substr(menu + 10));
  engine::Engine e;
  e.AddModule<engine::PreferenceStore>(profile);
  EXPECT_EQ(shown, engine::PlayerPrefs::GetInt("xppoints"));
  EXPECT_GT(shown, 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("routesinfo00"), 2);  // the tutorial is done
  EXPECT_EQ(engine::PlayerPrefs::GetInt("select_age"), 1);
}

TEST_F(AppTest, WindowedRunOnTheSoftwareRendererSavesTheLastFrame) {
  const std::string shot = (dir / "shot.png").string();
  // Game time, not frames: on a fast machine ten real frames end before the menu's fade-in.
  ASSERT_EQ(RunKerbside({"--fixed-step", "--seconds", "2", "--data-dir", (dir / "data").string(),
                         "--screenshot", shot, "--scene", "MainMenu", "--log-level", "warning"},
                        {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null"}),
            0);
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load(shot.c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr) << "no readable screenshot at " << shot;
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // The garage: the roof above darker than the lit concrete floor below, a warm grey.
  const auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * w + x) * 4; };
  const stbi_uc* roof = at(w / 2, 20);
  const stbi_uc* floor = at(w / 2, h - 20);
  EXPECT_LT(roof[0] + roof[1] + roof[2], floor[0] + floor[1] + floor[2]);
  EXPECT_GT(floor[0], 60);
  EXPECT_GE(floor[0], floor[2]);
  stbi_image_free(pixels);
}

}  // namespace
