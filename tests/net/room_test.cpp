// Rooms on loopback: who is welcomed and with what, how messages reach the others, what a
// late joiner is told, how participants leave, time out, are refused or dropped, how the
// room closes, and how a room is found on the local network.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/lan_discovery.h"
#include "room_pump.h"

namespace kbtest {
namespace {

using engine::net::Bytes;
using engine::net::Delivery;
using engine::net::Room;
using engine::net::RoomState;
using Kind = engine::net::RoomEvent::Kind;

bool Open(const Room* r) {
  return r && r->state() == RoomState::Open;
}

TEST(Room, GuestsAreWelcomedWithTheirIdentifierSeatAndTheRoomsInfo) {
  auto host = LoopbackHost();
  ASSERT_TRUE(host);
  const Bytes info = {6};
  host->SetInfo(info);
  Heard hh, h1, h2;
  auto g1 = LoopbackGuest(*host);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}}, [&] { return Open(g1.get()); }));
  auto g2 = LoopbackGuest(*host);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}},
                        [&] { return Open(g2.get()) && h1.Find(Kind::Joined, "p2"); }));
  EXPECT_EQ(g1->selfId(), "p1");
  EXPECT_EQ(g2->selfId(), "p2");
  EXPECT_EQ(g1->seat(), 1);
  EXPECT_EQ(g2->seat(), 2);
  EXPECT_EQ(g2->info(), info);
  EXPECT_EQ(host->participants(), (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(g2->participants(), (std::vector<std::string>{"p0", "p1"}));
  EXPECT_TRUE(hh.Find(Kind::Joined, "p1") && hh.Find(Kind::Joined, "p2"));

  // A new map for the room reaches everyone in it.
  host->SetInfo(Bytes{9});
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}},
                        [&] { return h1.Find(Kind::Info) && h2.Find(Kind::Info); }));
  EXPECT_EQ(h2.Find(Kind::Info)->bytes, Bytes{9});
  EXPECT_EQ(g1->info(), Bytes{9});
}

TEST(Room, MessagesReachEveryoneElseStampedWithTheirSender) {
  auto host = LoopbackHost();
  Heard hh, h1, h2;
  auto g1 = LoopbackGuest(*host);
  auto g2 = LoopbackGuest(*host);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}}, [&] {
    return g1->participants().size() == 2 && Open(g2.get()) && g2->participants().size() == 2;
  }));
  EXPECT_FALSE(g1->Send(Bytes{}, Delivery::Reliable)) << "an empty message is not sent";
  EXPECT_FALSE(g1->Send(Bytes(engine::net::kMaxMessageBytes + 1, 1), Delivery::Reliable));
  ASSERT_TRUE(g1->Send(Bytes{3, 4, 5}, Delivery::Reliable));
  ASSERT_TRUE(g1->Send(Bytes{0, 1, 2, 3}, Delivery::Sequenced));
  ASSERT_TRUE(host->Send(Bytes{7, 'h'}, Delivery::Reliable));
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}}, [&] {
    return h2.Count(Kind::Message) == 3 && hh.Count(Kind::Message) == 2 &&
           h1.Count(Kind::Message) == 1;
  }));
  for (const auto& e : h2.events) {
    if (e.kind != Kind::Message) continue;
    EXPECT_EQ(e.participant, e.bytes[0] == 7 ? "p0" : "p1");
  }
  EXPECT_EQ(h1.Find(Kind::Message)->participant, "p0") << "no one hears their own messages";
  EXPECT_EQ(g1->stats().sent, 2u);
  EXPECT_EQ(g2->stats().received, 3u);
  EXPECT_GT(g2->stats().bytesReceived, 0u);
}

TEST(Room, ALateJoinerIsToldWhoIsThereAndWhatEachKept) {
  auto host = LoopbackHost();
  Heard hh, h1, h2;
  auto g1 = LoopbackGuest(*host);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}}, [&] { return Open(g1.get()); }));
  host->Send(Bytes{3, 2, 0}, Delivery::Reliable, /*keep=*/true);
  g1->Send(Bytes{7, 'a'}, Delivery::Reliable, true);
  g1->Send(Bytes{3, 1, 4}, Delivery::Reliable, true);
  g1->Send(Bytes{7, 'b'}, Delivery::Reliable, true);    // takes the place of 'a'
  g1->Send(Bytes{0, 9, 9}, Delivery::Sequenced, true);  // a sequenced one is never kept
  g1->Send(Bytes{9, 1}, Delivery::Reliable);            // nor one not asked to be
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}},
                        [&] { return hh.Count(Kind::Message) == 5; }));
  auto g2 = LoopbackGuest(*host);
  ASSERT_TRUE(PumpUntil(
      {{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}},
      [&] { return h2.Count(Kind::Message) == 3; }, 3));
  PumpUntil(
      {{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}}, [] { return false; }, 0.2);
  std::vector<std::pair<std::string, Bytes>> got;
  for (const auto& e : h2.events)
    if (e.kind == Kind::Joined || e.kind == Kind::Message) got.push_back({e.participant, e.bytes});
  const std::vector<std::pair<std::string, Bytes>> want = {
      {"p0", {}}, {"p0", {3, 2, 0}}, {"p1", {}}, {"p1", {3, 1, 4}}, {"p1", {7, 'b'}}};
  EXPECT_EQ(got, want);
}

TEST(Room, AGuestWhoLeavesSaysGoodbyeAfterItsLastMessageAndFreesItsSeat) {
  auto host = LoopbackHost();
  Heard hh, h1, h2;
  auto g1 = LoopbackGuest(*host);
  auto g2 = LoopbackGuest(*host);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}}, [&] {
    return Open(g1.get()) && Open(g2.get()) && g2->participants().size() == 2;
  }));
  const int seat = g1->seat();
  const std::string id = g1->selfId();
  g1->Send(Bytes{0, 1}, Delivery::Reliable);
  LeaveWhilePumping(*g1, {{host.get(), &hh}, {g2.get(), &h2}});
  EXPECT_EQ(g1->state(), RoomState::Closed);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g2.get(), &h2}},
                        [&] { return h2.Find(Kind::Left, id) != nullptr; }));
  // In order: the last message, the goodbye, the leaving.
  std::vector<Kind> order;
  for (const auto& e : h2.events)
    if (e.participant == id) order.push_back(e.kind);
  EXPECT_EQ(order, (std::vector<Kind>{Kind::Joined, Kind::Message, Kind::Leaving, Kind::Left}));
  EXPECT_EQ(h2.Find(Kind::Left)->reason, "left");
  EXPECT_EQ(host->participants().size(), 1u);

  Heard h3;
  auto g3 = LoopbackGuest(*host);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g2.get(), &h2}, {g3.get(), &h3}},
                        [&] { return Open(g3.get()); }));
  EXPECT_EQ(g3->seat(), seat) << "the seat is free again";
  EXPECT_EQ(g3->selfId(), "p3") << "an identifier is never given twice in a room";
}

TEST(Room, AGuestThatFallsSilentTimesOut) {
  engine::net::HostOptions o;
  o.timeoutSeconds = 0.5;
  auto host = LoopbackHost(o);
  Heard hh, h1, h2;
  auto g1 = LoopbackGuest(*host, 0.5);
  auto g2 = LoopbackGuest(*host);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}}, [&] {
    return Open(g1.get()) && Open(g2.get()) && g2->participants().size() == 2;
  }));
  // g1 is no longer serviced: it neither acknowledges nor sends.
  ASSERT_TRUE(PumpUntil(
      {{host.get(), &hh}, {g2.get(), &h2}}, [&] { return h2.Find(Kind::Left, "p1") != nullptr; },
      10));
  EXPECT_EQ(h2.Find(Kind::Left, "p1")->reason, "timed out");
  EXPECT_EQ(hh.Find(Kind::Left, "p1")->reason, "timed out");
}

TEST(Room, OneGuestTooManyHearsTheRoomIsFull) {
  engine::net::HostOptions o;
  o.maxGuests = 1;
  auto host = LoopbackHost(o);
  Heard hh, h1, h2;
  auto g1 = LoopbackGuest(*host);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}}, [&] { return Open(g1.get()); }));
  auto g2 = LoopbackGuest(*host);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}},
                        [&] { return g2->state() == RoomState::Closed; }));
  ASSERT_TRUE(h2.Find(Kind::Closed));
  EXPECT_NE(h2.Find(Kind::Closed)->reason.find("full"), std::string::npos);
  EXPECT_EQ(host->participants().size(), 1u);
  EXPECT_FALSE(h1.Find(Kind::Joined, "p2"));
}

TEST(Room, AGuestThatFloodsTheRoomIsDropped) {
  engine::net::HostOptions o;
  o.messagesPerSecond = 50;
  auto host = LoopbackHost(o);
  Heard hh, h1, h2;
  auto g1 = LoopbackGuest(*host);
  auto g2 = LoopbackGuest(*host);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}}, [&] {
    return Open(g1.get()) && Open(g2.get()) && g2->participants().size() == 2;
  }));
  for (int i = 0; i < 400; ++i) g1->Send(Bytes{6, 1}, Delivery::Reliable);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}},
                        [&] { return h2.Find(Kind::Left, "p1") != nullptr; }));
  EXPECT_EQ(h2.Find(Kind::Left, "p1")->reason, "was dropped");
  EXPECT_LE(h2.Count(Kind::Message), 101) << "no more than the burst was relayed";
  EXPECT_GT(host->stats().dropped, 0u);
}

TEST(Room, ClosingTellsTheGuestsWhoSayGoodbyeAndGo) {
  auto host = LoopbackHost();
  Heard hh, h1, h2;
  auto g1 = LoopbackGuest(*host);
  auto g2 = LoopbackGuest(*host);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}}, [&] {
    return Open(g1.get()) && Open(g2.get()) && g2->participants().size() == 2 &&
           g1->participants().size() == 2;
  }));
  host->BeginClosing();
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}},
                        [&] { return h1.Find(Kind::Closing) && h2.Find(Kind::Closing); }));
  // Each sends its last state and says goodbye; each hears the other's before it goes.
  g1->Send(Bytes{0, 1}, Delivery::Reliable);
  g2->Send(Bytes{0, 2}, Delivery::Reliable);
  ASSERT_TRUE(PumpUntil({{host.get(), &hh}, {g1.get(), &h1}, {g2.get(), &h2}}, [&] {
    return h1.Find(Kind::Message, "p2") && h2.Find(Kind::Message, "p1");
  }));
  LeaveWhilePumping(*g1, {{host.get(), &hh}, {g2.get(), &h2}});
  LeaveWhilePumping(*g2, {{host.get(), &hh}});
  EXPECT_EQ(g1->state(), RoomState::Closed);
  EXPECT_TRUE(h2.Find(Kind::Leaving, "p1"));
  host->Leave(1.0);
  EXPECT_EQ(host->state(), RoomState::Closed);
  EXPECT_TRUE(host->participants().empty());
  EXPECT_FALSE(host->Send(Bytes{1}, Delivery::Reliable)) << "a closed room sends nothing";
}

TEST(Room, JoiningWhereNoRoomIsEndsWithAReason) {
  auto host = LoopbackHost();
  const std::uint16_t port = PortOf(*host);
  host.reset();  // the port is free again and nobody answers on it
  engine::net::JoinOptions o;
  o.port = port;
  o.connectSeconds = 0.3;
  std::string error;
  auto g = engine::net::JoinRoom(o, error);
  ASSERT_TRUE(g) << error;
  Heard h;
  ASSERT_TRUE(PumpUntil(
      {{g.get(), &h}}, [&] { return g->state() == RoomState::Closed; }, 5));
  ASSERT_TRUE(h.Find(Kind::Closed));
  EXPECT_NE(h.Find(Kind::Closed)->reason.find("could not reach"), std::string::npos);

  o.host = "no such host.invalid";
  EXPECT_FALSE(engine::net::JoinRoom(o, error));
  EXPECT_FALSE(error.empty());
}

TEST(Room, AHostedRoomIsFoundOnTheLocalNetwork) {
  engine::net::LanBeacon beacon(0);
  ASSERT_TRUE(beacon.ok()) << beacon.error();
  engine::net::LanFinder finder(beacon.port());
  ASSERT_TRUE(finder.ok());
  finder.Probe();
  std::vector<engine::net::FoundRoom> found;
  // Both probes (the broadcast and the direct one) have their moment to be answered.
  for (int i = 0; i < 100; ++i) {
    beacon.Answer({5123, "DEPOT ROOM", 2});
    found = finder.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Heard once, whichever way the answers came.
  ASSERT_EQ(found.size(), 1u);
  const auto it = found.begin();
  EXPECT_EQ(it->port, 5123);
  EXPECT_EQ(it->name, "DEPOT ROOM");
  EXPECT_EQ(it->guests, 2);
}

}  // namespace
}  // namespace kbtest
