// The room's messages as bytes: every type at its minimum length parses and one byte less is
// refused, bytes beyond a layout are ignored, types above 9 and vectors that are not numbers
// are refused, names are cut at 32 characters and must be UTF-8, and every sender's message
// parses back to what it encoded.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <variant>

#include "game/multiplayer/multiplayer_main.h"
#include "game/multiplayer/room_message.h"

namespace {

using game::ParseRoomMessage;
using game::RoomMessage;
using game::RoomMessageRefused;
using game::RoomMessageType;
using Bytes = std::vector<std::uint8_t>;

RoomMessage Parsed(const Bytes& b) {
  const auto r = ParseRoomMessage(b);
  EXPECT_TRUE(std::holds_alternative<RoomMessage>(r))
      << (std::holds_alternative<RoomMessageRefused>(r) ? std::get<RoomMessageRefused>(r).why : "");
  return std::holds_alternative<RoomMessage>(r) ? std::get<RoomMessage>(r) : RoomMessage{};
}

bool Refused(const Bytes& b) {
  return std::holds_alternative<RoomMessageRefused>(ParseRoomMessage(b));
}

TEST(RoomMessage, EachTypeNeedsItsMinimumLengthAndIgnoresBytesBeyondIt) {
  const std::size_t minimum[10] = {13, 13, 13, 3, 3, 2, 2, 1, 5, 2};
  for (std::uint8_t type = 0; type < 10; ++type) {
    EXPECT_EQ(game::MinimumLength(type), minimum[type]) << int(type);
    Bytes b(minimum[type], 0);
    b[0] = type;
    EXPECT_EQ(static_cast<int>(Parsed(b).type), type);
    b.push_back(0x55);  // a byte more than the layout
    EXPECT_EQ(static_cast<int>(Parsed(b).type), type);
    if (minimum[type] > 1) {
      Bytes shorter(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(minimum[type]) - 1);
      EXPECT_TRUE(Refused(shorter)) << "type " << int(type) << " one byte short";
    }
  }
  EXPECT_TRUE(Refused({})) << "an empty message";
  for (const std::uint8_t above : {10, 11, 200, 255})
    EXPECT_TRUE(Refused({above, 1, 2, 3})) << int(above);
}

TEST(RoomMessage, FieldsAreReadLittleEndianAsTheSenderWroteThem) {
  const engine::Vec3 p{12.5f, -0.25f, 1e6f};
  RoomMessage m = Parsed(game::PositionMessage(p));
  EXPECT_EQ(m.type, RoomMessageType::Position);
  EXPECT_EQ(m.vector, p);
  EXPECT_EQ(Parsed(game::RotationMessage({0, 270, 5})).vector, engine::Vec3(0, 270, 5));
  EXPECT_EQ(Parsed(game::VelocityMessage({3, 0, -4})).type, RoomMessageType::Velocity);
  // Bytes 1 to 4 are x: 1.0f is 0x3F800000, little-endian.
  EXPECT_EQ(Parsed({0, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0}).vector.x, 1.0f);

  m = Parsed(game::AnnounceMessage(13, 7));
  EXPECT_EQ(m.first, 13);
  EXPECT_EQ(m.second, 7);
  m = Parsed(game::IndicatorsMessage(false, true));
  EXPECT_EQ(m.first, 0);
  EXPECT_NE(m.second, 0);
  EXPECT_EQ(Parsed(game::HeadlightsMessage(2)).first, 2);
  EXPECT_NE(Parsed(game::BrakeLightsMessage(true)).first, 0);
  EXPECT_EQ(Parsed(game::HornMessage(false)).first, 0);
  EXPECT_EQ(Parsed(game::XpMessage(-1234567)).xp, -1234567);
  EXPECT_EQ(Parsed({8, 0x01, 0x02, 0x00, 0x00}).xp, 0x0201);
  EXPECT_EQ(Parsed(game::NameMessage("Anna")).name, "Anna");
  EXPECT_EQ(Parsed({7}).name, "") << "a name message of one byte is an empty name";
}

TEST(RoomMessage, AVectorThatIsNotANumberIsRefused) {
  for (const float bad :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity()})
    for (int axis = 0; axis < 3; ++axis) {
      engine::Vec3 v{1, 2, 3};
      v[axis] = bad;
      for (const auto& make : {game::PositionMessage, game::RotationMessage, game::VelocityMessage})
        EXPECT_TRUE(Refused(make(v))) << "axis " << axis;
    }
}

TEST(RoomMessage, NamesAreCutAtThirtyTwoCharactersAndMustBeUtf8) {
  const std::string long40(40, 'x');
  EXPECT_EQ(Parsed(game::NameMessage(long40)).name, std::string(32, 'x'));
  // Characters, not bytes: 40 two-byte letters keep 32 letters, 64 bytes.
  std::string accents;
  for (int i = 0; i < 40; ++i) accents += "\xc3\xa9";
  Bytes raw = {7};
  raw.insert(raw.end(), accents.begin(), accents.end());
  EXPECT_EQ(Parsed(raw).name.size(), 64u);
  EXPECT_EQ(Parsed(game::NameMessage("Zo\xc3\xab \xf0\x9f\x9a\x8c")).name,
            "Zo\xc3\xab \xf0\x9f\x9a\x8c");

  const std::vector<std::string> invalid = {
      "\xff",              // never in UTF-8
      "\x80",              // a continuation byte alone
      "ab\xc3",            // cut in the middle of a letter
      "\xc0\xaf",          // an overlong '/'
      "\xed\xa0\x80",      // a surrogate
      "\xf4\x90\x80\x80",  // past U+10FFFF
      "\xe2\x28\xa1",      // a broken continuation
  };
  for (const std::string& s : invalid) {
    Bytes b = {7};
    b.insert(b.end(), s.begin(), s.end());
    EXPECT_TRUE(Refused(b)) << "bytes of length " << s.size();
  }
  // A sender never sends what the parser would refuse.
  EXPECT_EQ(Parsed(game::NameMessage("\xff")).name, "?");
}

TEST(RoomMessage, IdentifiersPrefixAndStripThePayload) {
  const Bytes payload = {1, 2, 3};
  const Bytes framed = game::MultiplayerMain::SetIdentifier(8, payload);
  EXPECT_EQ(framed, (Bytes{8, 1, 2, 3}));
  EXPECT_EQ(game::MultiplayerMain::Identify(framed), payload);
  EXPECT_EQ(game::MultiplayerMain::Identify({}), Bytes{});
}

}  // namespace
