// The room's frames: each encoder's frame parses back to what was encoded, and bytes that do
// not fit a layout (from either side) are refused with a reason instead of being read past.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/net/flood_guard.h"
#include "engine/net/lan_discovery.h"
#include "engine/net/room_address.h"
#include "engine/net/room_wire.h"

namespace {

using engine::net::Bytes;
namespace wire = engine::net::wire;

wire::Frame Parsed(const Bytes& b, bool fromHost) {
  auto r = wire::Parse(b, fromHost);
  EXPECT_TRUE(std::holds_alternative<wire::Frame>(r))
      << (std::holds_alternative<wire::Refused>(r) ? std::get<wire::Refused>(r).why : "");
  return std::holds_alternative<wire::Frame>(r) ? std::get<wire::Frame>(r) : wire::Frame{};
}

TEST(RoomWire, EveryFrameParsesBackToWhatWasEncoded) {
  const Bytes msg = {3, 1, 2};
  wire::Frame f = Parsed(wire::MessageFrame(msg, true), false);
  EXPECT_EQ(f.kind, wire::Kind::Message);
  EXPECT_TRUE(f.keep);
  EXPECT_EQ(f.payload, msg);
  EXPECT_EQ(Parsed(wire::GoodbyeFrame(), false).kind, wire::Kind::Goodbye);

  f = Parsed(wire::WelcomeFrame("p12", 3, Bytes{6}), true);
  EXPECT_EQ(f.kind, wire::Kind::Welcome);
  EXPECT_EQ(f.id, "p12");
  EXPECT_EQ(f.seat, 3);
  EXPECT_EQ(f.payload, Bytes{6});
  EXPECT_EQ(Parsed(wire::WelcomeFrame("p1", 1, {}), true).payload, Bytes{});

  f = Parsed(wire::LeftFrame("p2", wire::LeftReason::TimedOut), true);
  EXPECT_EQ(f.id, "p2");
  EXPECT_EQ(f.reason, wire::LeftReason::TimedOut);
  f = Parsed(wire::RelayedFrame("p0", msg), true);
  EXPECT_EQ(f.id, "p0");
  EXPECT_EQ(f.payload, msg);
  EXPECT_EQ(Parsed(wire::JoinedFrame("p4"), true).id, "p4");
  EXPECT_EQ(Parsed(wire::LeavingFrame("p4"), true).kind, wire::Kind::Leaving);
  EXPECT_EQ(Parsed(wire::InfoFrame(Bytes{9}), true).payload, Bytes{9});
  EXPECT_EQ(Parsed(wire::ClosingFrame(), true).kind, wire::Kind::Closing);
  EXPECT_EQ(Parsed(wire::FullFrame(), true).kind, wire::Kind::Full);
}

TEST(RoomWire, BytesThatDoNotFitALayoutAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool fromHost;
  };
  const std::vector<Case> cases = {
      {"empty", {}, false},
      {"empty from the host", {}, true},
      {"unknown kind", {99, 1}, false},
      {"a host's kind from a guest", {19, 2, 'p', '1', 3}, false},
      {"a guest's kind from the host", {1, 0, 3}, true},
      {"message without its keep byte", {1}, false},
      {"message with a keep byte of 2", {1, 2, 3}, false},
      {"empty message", {1, 0}, false},
      {"goodbye with a tail", {2, 0}, false},
      {"welcome without an identifier", {16}, true},
      {"identifier of length 0", {17, 0}, true},
      {"identifier longer than its bytes", {17, 5, 'p', '1'}, true},
      {"identifier longer than allowed",
       {17,  20,  'p', 'p', 'p', 'p', 'p', 'p', 'p', 'p', 'p',
        'p', 'p', 'p', 'p', 'p', 'p', 'p', 'p', 'p', 'p', 'p'},
       true},
      {"welcome without a seat", {16, 2, 'p', '1'}, true},
      {"joined with a tail", {17, 2, 'p', '1', 0}, true},
      {"left without its reason", {18, 2, 'p', '1'}, true},
      {"left with a reason of 3", {18, 2, 'p', '1', 3}, true},
      {"relayed without a message", {19, 2, 'p', '1'}, true},
      {"closing with a tail", {22, 1}, true},
  };
  for (const Case& c : cases) {
    const auto r = wire::Parse(c.bytes, c.fromHost);
    ASSERT_TRUE(std::holds_alternative<wire::Refused>(r)) << c.what;
    EXPECT_FALSE(std::get<wire::Refused>(r).why.empty()) << c.what;
  }
  // Longer than any frame may be.
  Bytes huge(engine::net::kMaxMessageBytes + 100, 0);
  huge[0] = 1;
  EXPECT_TRUE(std::holds_alternative<wire::Refused>(wire::Parse(huge, false)));
}

TEST(RoomAddress, HostAndPortAsAPlayerTypesThem) {
  std::string error;
  auto a = engine::net::ParseRoomAddress("192.168.1.20", error);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->host, "192.168.1.20");
  EXPECT_EQ(a->port, engine::net::kDefaultRoomPort);
  a = engine::net::ParseRoomAddress("depot-pc:5000", error);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->host, "depot-pc");
  EXPECT_EQ(a->port, 5000);
  for (const char* bad : {"", ":5000", "host:", "host:0", "host:70000", "host:12x", "a b",
                          "host;rm -rf", "h\xc3\xa9"}) {
    error.clear();
    EXPECT_FALSE(engine::net::ParseRoomAddress(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(FloodGuard, ABurstOfTwiceTheRatePassesAndASteadyFloodDoesNot) {
  engine::net::FloodGuard g(10);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(g.Take(1, 0.0)) << i;
  EXPECT_FALSE(g.Take(1, 0.0));
  engine::net::FloodGuard steady(10);
  // Nine a second for a minute never runs dry.
  for (int i = 0; i < 540; ++i) ASSERT_TRUE(steady.Take(1, i / 9.0)) << i;
}

TEST(LanDiscovery, AnswersParseBackAndForgedOnesAreRefused) {
  engine::net::RoomBeaconInfo info{5000, "ANNA'S ROOM", 3};
  const auto parsed = engine::net::ParseAnswer(engine::net::AnswerDatagram(info));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->port, 5000);
  EXPECT_EQ(parsed->name, "ANNA'S ROOM");
  EXPECT_EQ(parsed->guests, 3);
  EXPECT_TRUE(engine::net::IsProbe(engine::net::ProbeDatagram()));

  const Bytes good = engine::net::AnswerDatagram(info);
  Bytes longer = good;
  longer.push_back('x');  // a name longer than its length says
  EXPECT_FALSE(engine::net::ParseAnswer(longer));
  EXPECT_FALSE(engine::net::ParseAnswer(std::span(good).first(good.size() - 1)));
  Bytes zeroPort = good;
  zeroPort[8] = 0;
  zeroPort[9] = 0;
  EXPECT_FALSE(engine::net::ParseAnswer(zeroPort));
  const Bytes control = engine::net::AnswerDatagram({5000, "A\nB", 0});
  EXPECT_EQ(engine::net::ParseAnswer(control)->name, "A?B");
  EXPECT_FALSE(engine::net::ParseAnswer(engine::net::ProbeDatagram()));
}

}  // namespace
