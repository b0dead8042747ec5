#include "game/multiplayer/room_message.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

float FloatAt(std::span<const std::uint8_t> b, std::size_t at) {
  const std::uint32_t u =
      static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
      (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
  return std::bit_cast<float>(u);
}

void PutU32(Bytes& out, std::uint32_t u) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

Bytes VectorMessage(RoomMessageType type, const engine::Vec3& v) {
  Bytes out{static_cast<std::uint8_t>(type)};
  for (const float f : {v.x, v.y, v.z}) PutU32(out, std::bit_cast<std::uint32_t>(f));
  return out;
}

Bytes Two(RoomMessageType type, std::uint8_t a) {
  return {static_cast<std::uint8_t>(type), a};
}

}  // namespace

std::size_t MinimumLength(std::uint8_t type) {
  switch (static_cast<RoomMessageType>(type)) {
    case RoomMessageType::Position:
    case RoomMessageType::Rotation:
    case RoomMessageType::Velocity:
      return 13;
    case RoomMessageType::Announce:
    case RoomMessageType::Indicators:
      return 3;
    case RoomMessageType::Headlights:
    case RoomMessageType::BrakeLights:
    case RoomMessageType::Horn:
      return 2;
    case RoomMessageType::Name:
      return 1;
    case RoomMessageType::Xp:
      return 5;
  }
  return 0;
}

std::optional<std::string> CutUtf8(std::string_view text, std::size_t chars) {
  std::size_t at = 0, count = 0, cut = std::string_view::npos;
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      len = 1;
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return std::nullopt;  // a continuation byte, or a byte UTF-8 never has
    }
    if (at + len > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < len; ++i) {
      const auto k = static_cast<unsigned char>(text[at + i]);
      if ((k & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (k & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    if (count == chars && cut == std::string_view::npos) cut = at;
    ++count;
    at += len;
  }
  return std::string(text.substr(0, cut));
}

ParsedRoomMessage ParseRoomMessage(std::span<const std::uint8_t> b) {
  if (b.empty()) return RoomMessageRefused{"an empty message"};
  const std::uint8_t type = b[0];
  const std::size_t minimum = MinimumLength(type);
  if (minimum == 0)
    return RoomMessageRefused{"type " + std::to_string(type) + ", which is not a room message"};
  if (b.size() < minimum)
    return RoomMessageRefused{"a type " + std::to_string(type) + " message of " +
                              std::to_string(b.size()) + " bytes, shorter than its " +
                              std::to_string(minimum)};
  RoomMessage m;
  m.type = static_cast<RoomMessageType>(type);
  switch (m.type) {
    case RoomMessageType::Position:
    case RoomMessageType::Rotation:
    case RoomMessageType::Velocity:
      m.vector = {FloatAt(b, 1), FloatAt(b, 5), FloatAt(b, 9)};
      if (!std::isfinite(m.vector.x) || !std::isfinite(m.vector.y) || !std::isfinite(m.vector.z))
        return RoomMessageRefused{"a type " + std::to_string(type) +
                                  " vector that is not a number"};
      break;
    case RoomMessageType::Announce:
    case RoomMessageType::Indicators:
      m.first = b[1];
      m.second = b[2];
      break;
    case RoomMessageType::Headlights:
    case RoomMessageType::BrakeLights:
    case RoomMessageType::Horn:
      m.first = b[1];
      break;
    case RoomMessageType::Name: {
      const std::string_view raw(reinterpret_cast<const char*>(b.data() + 1), b.size() - 1);
      auto name = CutUtf8(raw, kMaxNameChars);
      if (!name) return RoomMessageRefused{"a display name that is not UTF-8"};
      m.name = std::move(*name);
      break;
    }
    case RoomMessageType::Xp:
      m.xp = static_cast<std::int32_t>(
          static_cast<std::uint32_t>(b[1]) | (static_cast<std::uint32_t>(b[2]) << 8) |
          (static_cast<std::uint32_t>(b[3]) << 16) | (static_cast<std::uint32_t>(b[4]) << 24));
      break;
  }
  return m;
}

Bytes PositionMessage(const engine::Vec3& p) {
  return VectorMessage(RoomMessageType::Position, p);
}
Bytes RotationMessage(const engine::Vec3& e) {
  return VectorMessage(RoomMessageType::Rotation, e);
}
Bytes VelocityMessage(const engine::Vec3& v) {
  return VectorMessage(RoomMessageType::Velocity, v);
}
Bytes AnnounceMessage(int bus, int spawn) {
  return {static_cast<std::uint8_t>(RoomMessageType::Announce), static_cast<std::uint8_t>(bus),
          static_cast<std::uint8_t>(spawn)};
}
Bytes IndicatorsMessage(bool left, bool right) {
  return {static_cast<std::uint8_t>(RoomMessageType::Indicators), std::uint8_t(left ? 1 : 0),
          std::uint8_t(right ? 1 : 0)};
}
Bytes HeadlightsMessage(int phase) {
  return Two(RoomMessageType::Headlights, static_cast<std::uint8_t>(phase));
}
Bytes BrakeLightsMessage(bool on) {
  return Two(RoomMessageType::BrakeLights, on ? 1 : 0);
}
Bytes NameMessage(const std::string& name) {
  const std::string cut = CutUtf8(name, kMaxNameChars).value_or("?");
  Bytes out(cut.size() + 1);
  out[0] = static_cast<std::uint8_t>(RoomMessageType::Name);
  std::copy(cut.begin(), cut.end(), out.begin() + 1);
  return out;
}
Bytes XpMessage(std::int32_t xp) {
  Bytes out{static_cast<std::uint8_t>(RoomMessageType::Xp)};
  PutU32(out, static_cast<std::uint32_t>(xp));
  return out;
}
Bytes HornMessage(bool on) {
  return Two(RoomMessageType::Horn, on ? 1 : 0);
}

}  // namespace game
