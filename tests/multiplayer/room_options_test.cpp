// The command line's room: --host [PORT], --join HOST[:PORT] and --name parse into a
// multiplayer drive (a host's on its own map, a guest's waiting in the menu for the host's),
// and what a room cannot do is refused with exit code 2 and a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/drive_options.h"
#include "engine/core/engine.h"
#include "engine/net/room.h"
#include "engine/platform/player_prefs.h"
#include "game/profile/level.h"
#include "tests/support/temp_dir.h"

namespace {

using app::Options;

int Parse(std::vector<std::string> args, Options& out) {
  args.insert(args.begin(), "kerbside");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  const auto code = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out);
  return code ? *code : -1;
}

class RoomOptionsTest : public ::testing::Test {
 protected:
  RoomOptionsTest() { engine.AddModule<engine::PreferenceStore>(dir / "profile.sqlite"); }
  kbtest::TempDir dir;
  engine::Engine engine;
};

TEST_F(RoomOptionsTest, AHostDrivesItsMapAndAGuestWaitsInTheMenuForTheHosts) {
  Options host;
  ASSERT_EQ(Parse({"--host", "--map", "6", "--name", "Anna"}, host), -1);
  EXPECT_EQ(host.hostPort, engine::net::kDefaultRoomPort);
  app::ApplyDriveOptions(host);
  EXPECT_EQ(game::Level::multiplayer, 1);
  EXPECT_EQ(game::Level::host, 1);
  EXPECT_EQ(game::Level::map, 6);
  EXPECT_EQ(game::Level::GetMultiplayerUsername(), "Anna");
  EXPECT_EQ(app::StartScene(host), "LoadGameplay");
  EXPECT_EQ(app::DriveContentPaths(host),
            (std::vector<std::string>{"Maps/map6", "Multiplayer_Maps/mp_map6"}));

  Options port;
  ASSERT_EQ(Parse({"--host", "5000"}, port), -1);
  EXPECT_EQ(port.hostPort, 5000);

  Options guest;
  ASSERT_EQ(Parse({"--join", "192.168.1.20:5000", "--bus", "3"}, guest), -1);
  app::ApplyDriveOptions(guest);
  EXPECT_EQ(game::Level::multiplayer, 1);
  EXPECT_EQ(game::Level::host, 0);
  EXPECT_EQ(app::StartScene(guest), "MainMenu");
  EXPECT_EQ(app::DriveContentPaths(guest), (std::vector<std::string>{"Vehicles/bus3"}));
}

TEST_F(RoomOptionsTest, WhatARoomCannotDoIsRefused) {
  const std::vector<std::vector<std::string>> refused = {
      {"--host", "--join", "127.0.0.1"},  // one or the other
      {"--host", "--map", "3"},           // no multiplayer content
      {"--join", "127.0.0.1", "--free-ride"},
      {"--host", "0"},
      {"--host", "70000"},
      {"--join", "host:0"},
      {"--join", ""},
      {"--join", "bad host"},
      {"--name", ""},
      {"--name", std::string(33, 'n')},
      {"--name", "\xff\xfe"},
  };
  for (const auto& args : refused) {
    Options o;
    EXPECT_EQ(Parse(args, o), 2) << args.front() << " " << (args.size() > 1 ? args[1] : "");
  }
  Options thirtyTwo;
  EXPECT_EQ(Parse({"--name", std::string(32, 'n')}, thirtyTwo), -1);
}

}  // namespace
