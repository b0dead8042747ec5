// The room's bookkeeping: announcements make a replica at their spawn point and a row, names
// and XP fill the row, the players panel shows the rows; what does not make sense (an
// announcement asking for what is not there, a ninth participant, messages from no one, from
// oneself or from strangers) is dropped without leaving a trace; and a participant who leaves
// takes its replica and row away.
#include "room_fixture.h"

namespace kbtest {
namespace {

TEST_F(RoomScene, AnAnnouncementMakesAReplicaAtItsSpawnPointAndNamesAndXpFillItsRow) {
  Announce("p1", 3, 2);
  ASSERT_EQ(mp->players_index, 1);
  EXPECT_EQ(mp->players[0][0], "p1");
  EXPECT_EQ(mp->players[0][1], "") << "no name before its message";
  game::MultiplayerController* replica = mp->Replica(0);
  ASSERT_NE(replica, nullptr);
  EXPECT_EQ(replica->participant_id, "p1");
  EXPECT_EQ(replica->transform().position(), engine::Vec3(40, 0, 0));

  mp->OnMessageReceived("p1", game::NameMessage("Anna"));
  mp->OnMessageReceived("p1", game::XpMessage(-250));
  EXPECT_EQ(mp->players[0][1], "Anna");
  EXPECT_EQ(mp->players[0][2], "-250");
  EXPECT_EQ(replica->player_name->text, "Anna");

  // A name equal to the stored one leaves the label alone.
  replica->player_name->text = "(edited)";
  mp->OnMessageReceived("p1", game::NameMessage("Anna"));
  EXPECT_EQ(replica->player_name->text, "(edited)");

  mp->RefreshStats();
  EXPECT_TRUE(drive->rows[0]->object().activeSelf());
  EXPECT_EQ(drive->rows[0]->name->text, "Anna");
  EXPECT_EQ(drive->rows[0]->xps->text, "-250");
  for (int i = 1; i < 8; ++i) EXPECT_FALSE(drive->rows[i]->object().activeSelf()) << i;
  EXPECT_EQ(mp->dropped, 0);
}

TEST_F(RoomScene, ARefusedAnnouncementLeavesNoRowForLaterMessagesToReach) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"a bus without a replica template", {3, 99, 0}},
      {"a spawn point the map lacks", {3, 0, 8}},
      {"a spawn point far past the map's", {3, 0, 255}},
      {"one byte short", {3, 0}},
  };
  int dropped = 0;
  for (const Case& c : cases) {
    mp->OnMessageReceived("p1", c.bytes);
    EXPECT_EQ(mp->players_index, 0) << c.what;
    EXPECT_FALSE(mp->AlreadyAdded("p1")) << c.what;
    EXPECT_EQ(mp->dropped, ++dropped) << c.what;
  }
  // Later messages of the refused sender reach nothing.
  mp->OnMessageReceived("p1", game::NameMessage("Ghost"));
  mp->OnMessageReceived("p1", game::XpMessage(10));
  EXPECT_EQ(mp->players[0][1], "");
  EXPECT_EQ(mp->players[0][2], "");
  EXPECT_EQ(mp->GetPlayerIndex("p1"), 0) << "an identifier not in the table is row 0";
  EXPECT_EQ(engine.FindObjectsOfType<game::MultiplayerController>().size(), 0u);
}

TEST_F(RoomScene, MessagesFromNoOneFromThisPlayerOrFromStrangersAreDropped) {
  mp->local_participant = "p2";
  Announce("", 0, 1);
  Announce("p2", 0, 1);
  EXPECT_EQ(mp->players_index, 0);
  EXPECT_EQ(mp->dropped, 2);
  mp->OnMessageReceived("p7", game::XpMessage(5));
  EXPECT_EQ(mp->dropped, 3) << "XP before an announcement";
  mp->OnMessageReceived("p1", {});
  mp->OnMessageReceived("p1", {12, 0, 0});
  EXPECT_EQ(mp->dropped, 5) << "an empty message and a type above 9";
  // The replicas' own types are not the bookkeeping's to use or drop.
  mp->OnMessageReceived("p1", game::HornMessage(true));
  EXPECT_EQ(mp->dropped, 5);
}

TEST_F(RoomScene, ARepeatedAnnouncementIsIgnoredAndANinthParticipantFindsNoRow) {
  Announce("p1", 0, 0);
  Announce("p1", 4, 5);
  EXPECT_EQ(mp->players_index, 1);
  EXPECT_EQ(mp->spawns[0], 0);
  for (const char* id : {"p2", "p3", "p4", "p5", "p6", "p7", "p8"}) Announce(id, 0, id[1] - '1');
  EXPECT_EQ(mp->players_index, 8);
  Announce("p9", 0, 3);
  EXPECT_EQ(mp->players_index, 8);
  EXPECT_FALSE(mp->AlreadyAdded("p9"));
  EXPECT_EQ(mp->dropped, 1);
  EXPECT_EQ(engine.FindObjectsOfType<game::MultiplayerController>().size(), 8u);
}

TEST_F(RoomScene, AReplicaIsNotMadeOnThePlayersOwnSpawnPointNorOnAnothersReplica) {
  drive->spawn = 4;
  LocalBus({80, 0, 0});
  Announce("p1", 0, 4);
  Announce("p2", 0, 5);
  ASSERT_EQ(mp->players_index, 2);
  EXPECT_NE(mp->spawns[0], 4) << "moved off the player's own point";
  EXPECT_EQ(mp->spawns[1], 5) << "a free spawn point is kept";
  Announce("p3", 0, mp->spawns[0]);
  ASSERT_EQ(mp->players_index, 3);
  EXPECT_NE(mp->spawns[2], mp->spawns[0]);
  EXPECT_NE(mp->spawns[2], 4);
  EXPECT_NE(mp->Replica(0)->transform().position(), engine::Vec3(80, 0, 0));
}

TEST_F(RoomScene, AParticipantWhoLeavesTakesItsReplicaAndRowAway) {
  Announce("p1", 0, 0);
  Announce("p2", 0, 1);
  Announce("p3", 0, 2);
  mp->OnMessageReceived("p3", game::NameMessage("Cleo"));
  mp->OnParticipantLeft("p1");
  Frames(1);  // the replica goes at the end of the frame
  EXPECT_EQ(mp->players_index, 2);
  EXPECT_FALSE(mp->AlreadyAdded("p1"));
  EXPECT_EQ(engine.FindObjectsOfType<game::MultiplayerController>().size(), 2u);
  // The last row took the freed one, name and replica with it.
  EXPECT_EQ(mp->players[0][0], "p3");
  EXPECT_EQ(mp->players[0][1], "Cleo");
  EXPECT_EQ(mp->Replica(0)->participant_id, "p3");
  EXPECT_EQ(mp->players[2][0], "") << "rows past players_index are empty";
  mp->OnMessageReceived("p1", game::NameMessage("Back?"));
  EXPECT_EQ(mp->dropped, 1) << "the one who left is a stranger now";
  mp->OnParticipantLeft("nobody");
  EXPECT_EQ(mp->players_index, 2);
  // A newcomer gets the next row, and the spawn point the leaver had is free again.
  Announce("p4", 0, 0);
  EXPECT_EQ(mp->players_index, 3);
  EXPECT_EQ(mp->spawns[2], 0);
}

}  // namespace
}  // namespace kbtest
