#pragma once
// The messages of a multiplayer room, as bytes: byte 0 is the type, numbers are little-endian,
// a vector is three single-precision floats x, y, z. The parser is a pure function of the
// bytes: it never reads past their end, and bytes from the network that make no sense (too
// short for their type, not a number, a name that is not UTF-8, a type above 9) come back
// as a reason, not a message. Bytes beyond a type's layout are ignored.
//
//   type  bytes 1..                                   minimum length
//    0    position, metres, world                      13
//    1    rotation, Euler degrees (z, then x, then y)  13
//    2    velocity, m/s                                13
//    3    bus number, spawn-point index                 3
//    4    left indicator, right indicator (not 0: on)   3
//    5    headlight phase (0 off, 1 low, 2 high)        2
//    6    brake lights (not 0: on)                      2
//    7    display name, UTF-8, to the end              1
//    8    XP, 32-bit signed                             5
//    9    horn (not 0: sounding)                        2
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace game {

enum class RoomMessageType : std::uint8_t {
  Position = 0,
  Rotation = 1,
  Velocity = 2,
  Announce = 3,
  Indicators = 4,
  Headlights = 5,
  BrakeLights = 6,
  Name = 7,
  Xp = 8,
  Horn = 9,
};

// A display name is cut to this many characters (code points).
inline constexpr std::size_t kMaxNameChars = 32;

struct RoomMessage {
  RoomMessageType type = RoomMessageType::Position;
  engine::Vec3 vector{0, 0, 0};  // 0, 1, 2
  std::uint8_t first = 0;        // 3 bus, 4 left, 5 phase, 6 and 9 on
  std::uint8_t second = 0;       // 3 spawn point, 4 right
  std::string name;              // 7: valid UTF-8, at most kMaxNameChars characters
  std::int32_t xp = 0;           // 8
};

struct RoomMessageRefused {
  std::string why;
};

using ParsedRoomMessage = std::variant<RoomMessage, RoomMessageRefused>;

ParsedRoomMessage ParseRoomMessage(std::span<const std::uint8_t> bytes);

// The minimum length of a type's layout; 0 for a type that is not a room message.
std::size_t MinimumLength(std::uint8_t type);

// `text` cut to its first `chars` code points; nothing when it is not valid UTF-8.
std::optional<std::string> CutUtf8(std::string_view text, std::size_t chars);

// The bytes of each message, as a sender writes them.
std::vector<std::uint8_t> PositionMessage(const engine::Vec3& p);
std::vector<std::uint8_t> RotationMessage(const engine::Vec3& eulerDegrees);
std::vector<std::uint8_t> VelocityMessage(const engine::Vec3& v);
std::vector<std::uint8_t> AnnounceMessage(int bus, int spawn);
std::vector<std::uint8_t> IndicatorsMessage(bool left, bool right);
std::vector<std::uint8_t> HeadlightsMessage(int phase);
std::vector<std::uint8_t> BrakeLightsMessage(bool on);
// The name cut to kMaxNameChars (an invalid UTF-8 name is sent as "?").
std::vector<std::uint8_t> NameMessage(const std::string& name);
std::vector<std::uint8_t> XpMessage(std::int32_t xp);
std::vector<std::uint8_t> HornMessage(bool on);

}  // namespace game
