// The executable as a room: a headless room server and two headless guests whose demo drivers
// drive the room map's route, three processes on loopback. The server ends with both players
// in its room, each guest with one replica, and each guest's replica of the other standing
// where that guest's bus stopped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/enet_room.h"
#include "tests/net/room_pump.h"
#include "tests/support/read_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts kerbside with the arguments, its standard output to a file; the process id.
pid_t Start(const std::vector<std::string>& args, const std::string& out) {
  std::vector<std::string> all = {std::string(KB_BIN_DIR) + "/kerbside"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (out + ".err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Pose {
  double x = 0, y = 0, z = 0;
};

// "bus: name=NAME x=... y=... z=..." lines of a run's output, by kind and name.
std::map<std::string, Pose> Poses(const std::string& text, const std::string& kind) {
  std::map<std::string, Pose> out;
  const std::regex line(kind + R"(: name=(\S+) x=(\S+) y=(\S+) z=(\S+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator();
       ++it)
    out[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])};
  return out;
}

double Distance(const Pose& a, const Pose& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

TEST(RoomProcesses, AServerAndTwoDemoGuestsEndWithEachGuestsReplicaWhereTheOtherStopped) {
  const fs::path dir = fs::temp_directory_path() / ("kb_room_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A port nobody holds: taken for a moment by a room on it, then given back.
  std::uint16_t port = 0;
  {
    auto probe = kbtest::LoopbackHost();
    ASSERT_TRUE(probe);
    port = kbtest::PortOf(*probe);
  }
  const std::string seconds = "10";
  const auto common = [&](const std::string& who) {
    return std::vector<std::string>{"--headless",         "--seconds",   seconds, "--data-dir",
                                    (dir / who).string(), "--log-level", "info"};
  };
  std::vector<std::string> server = common("server");
  server.insert(server.end(), {"--host", std::to_string(port), "--map", "0"});
  const pid_t s = Start(server, (dir / "server.out").string());
  ASSERT_GT(s, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<pid_t> guests;
  for (const char* name : {"anna", "bert"}) {
    std::vector<std::string> g = common(name);
    g.insert(g.end(), {"--join", "127.0.0.1:" + std::to_string(port), "--demo", "--map", "0",
                       "--name", name});
    guests.push_back(Start(g, (dir / (std::string(name) + ".out")).string()));
  }
  EXPECT_EQ(Wait(s), 0);
  for (const pid_t g : guests) EXPECT_EQ(Wait(g), 0);

  const std::string serverOut = kbtest::ReadAll(dir / "server.out");
  EXPECT_NE(serverOut.find("multiplayer: players=2 "), std::string::npos) << serverOut;
  const std::string annaOut = kbtest::ReadAll(dir / "anna.out");
  const std::string bertOut = kbtest::ReadAll(dir / "bert.out");
  for (const std::string* out : {&annaOut, &bertOut})
    EXPECT_NE(out->find("multiplayer: players=1 replicas=1 "), std::string::npos) << *out;
  // Each one's replica of the other stands where the other's bus stopped.
  const auto annaBus = Poses(annaOut, "bus"), bertBus = Poses(bertOut, "bus");
  const auto annaSees = Poses(annaOut, "replica"), bertSees = Poses(bertOut, "replica");
  ASSERT_TRUE(annaBus.count("anna") && bertBus.count("bert")) << annaOut << bertOut;
  ASSERT_TRUE(annaSees.count("bert") && bertSees.count("anna")) << annaOut << bertOut;
  EXPECT_LT(Distance(annaSees.at("bert"), bertBus.at("bert")), 2.0);
  EXPECT_LT(Distance(bertSees.at("anna"), annaBus.at("anna")), 2.0);
  // The demo drivers drove off from their spawn points along the route.
  EXPECT_NE(annaOut.find("result: "), std::string::npos) << annaOut;
  fs::remove_all(dir);
}

}  // namespace
