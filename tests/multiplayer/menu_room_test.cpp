// The main menu's multiplayer screens with a real room: hosting one and choosing its map hands
// the map to the guests and starts the drive; joining a typed address starts the drive on the
// host's map; going back out of the screens leaves the room.
#include <string>

#include "engine/core/log.h"
#include "engine/net/room_module.h"
#include "game/frontend/room_menu.h"
#include "game/profile/level.h"
#include "game/reach/google_gpgs_listener.h"
#include "tests/frontend/menu_fixture.h"
#include "tests/net/room_pump.h"

namespace kbtest {
namespace {

using game::Level;

class MenuRoomTest : public MenuFixture {
 protected:
  MenuRoomTest() : rooms(engine.AddModule<engine::net::RoomService>()) {}

  // Through the garage to the room's screen.
  game::MainMenu& ToRoomScreen() {
    game::MainMenu& menu = Open();
    Press("Canvas/Panel_Main/btn_multiplayer");
    Press("Canvas/Panel_ChooseBus/bar/btn_select");
    EXPECT_EQ(menu.currentPanel, 8);
    return menu;
  }
  game::RoomMenu& Screen() { return *engine.FindObjectOfType<game::RoomMenu>(true); }
  // One menu frame, with a room of the test's own (another machine's) serviced beside it.
  void FrameWith(engine::net::Room& other, Heard* heard = nullptr) {
    other.Service();
    while (auto e = other.Poll())
      if (heard) heard->events.push_back(std::move(*e));
    Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  engine::net::RoomService& rooms;
  engine::LogCapture log;
};

TEST_F(MenuRoomTest, AHostsMapButtonHandsTheMapToItsGuestsAndStartsTheDrive) {
  game::MainMenu& menu = ToRoomScreen();
  Screen().port = 0;
  Press("Canvas/Panel_Multiplayer/btn_host");
  ASSERT_NE(rooms.room(), nullptr);
  EXPECT_TRUE(rooms.room()->hosting());
  EXPECT_EQ(menu.currentPanel, 9);
  auto guest = LoopbackGuest(*rooms.room());
  Heard heard;
  for (int i = 0; i < 500 && rooms.room()->participants().empty(); ++i) FrameWith(*guest, &heard);
  ASSERT_EQ(rooms.room()->participants().size(), 1u);
  EXPECT_NE(Text("Canvas/Panel_Multiplayer2/status").find("1 PLAYER"), std::string::npos);
  Press("Canvas/Panel_Multiplayer2/btn_mp_map3");
  EXPECT_EQ(Level::map, 6);
  EXPECT_EQ(Level::host, 1);
  EXPECT_EQ(drivesStarted, 1);
  ASSERT_TRUE(PumpUntil({{guest.get(), &heard}},
                        [&] { return heard.Find(engine::net::RoomEvent::Kind::Info); }));
  EXPECT_EQ(heard.Find(engine::net::RoomEvent::Kind::Info)->bytes, std::vector<std::uint8_t>{6});
}

TEST_F(MenuRoomTest, AGuestJoinsTheTypedAddressAndDrivesTheHostsMap) {
  auto host = LoopbackHost();
  host->SetInfo(std::vector<std::uint8_t>{9});
  ToRoomScreen();
  Screen().address->text = "127.0.0.1:" + std::to_string(PortOf(*host));
  Press("Canvas/Panel_Multiplayer/btn_join");
  for (int i = 0; i < 500 && drivesStarted == 0; ++i) FrameWith(*host);
  EXPECT_EQ(drivesStarted, 1);
  EXPECT_EQ(Level::map, 9);
  EXPECT_EQ(Level::multiplayer, 1);
  EXPECT_EQ(Level::host, 0);
  EXPECT_EQ(host->participants().size(), 1u);
}

TEST_F(MenuRoomTest, ATypedAddressThatIsNoneIsSaidSoAndBackOutOfTheScreensLeavesTheRoom) {
  game::MainMenu& menu = ToRoomScreen();
  Screen().address->text = "not an address!";
  Press("Canvas/Panel_Multiplayer/btn_join");
  EXPECT_EQ(rooms.room(), nullptr);
  EXPECT_NE(Text("Canvas/Panel_Multiplayer/status").find("NOT AN ADDRESS"), std::string::npos);

  Screen().port = 0;
  Press("Canvas/Panel_Multiplayer/btn_host");
  ASSERT_NE(rooms.room(), nullptr);
  while (menu.currentPanel != 4) {
    Key(engine::KeyCode::Escape);
    Seconds(1);
  }
  EXPECT_EQ(rooms.room(), nullptr) << "out of the multiplayer screens, the room is left";
  EXPECT_EQ(drivesStarted, 0);
}

TEST_F(MenuRoomTest, AnAcceptedInvitationJoinsTheInvitersRoomAndDrivesItsMap) {
  auto host = LoopbackHost();
  host->SetInfo(std::vector<std::uint8_t>{9});
  Open();
  auto* games = engine.FindObjectOfType<game::GoogleGPGSListener>();
  ASSERT_NE(games, nullptr);
  Level::free_ride = 1;

  // An id that is neither a room found here nor a literal address is not looked up.
  games->OnInvitationAccepted("player-7");
  EXPECT_EQ(rooms.room(), nullptr);
  EXPECT_EQ(Level::free_ride, 1);
  EXPECT_TRUE(log.Contains("(no room of \"player-7\" is on the local network)"));

  games->OnInvitationAccepted("127.0.0.1:" + std::to_string(PortOf(*host)));
  ASSERT_NE(rooms.room(), nullptr);
  EXPECT_EQ(Level::multiplayer, 1);
  EXPECT_EQ(Level::host, 0);
  EXPECT_EQ(Level::free_ride, 0);
  for (int i = 0; i < 500 && drivesStarted == 0; ++i) FrameWith(*host);
  EXPECT_EQ(drivesStarted, 1);
  EXPECT_EQ(Level::map, 9);
  EXPECT_EQ(host->participants().size(), 1u);
}

}  // namespace
}  // namespace kbtest
