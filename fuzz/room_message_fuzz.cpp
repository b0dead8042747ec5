// libFuzzer entry: every byte string a peer could send reaches the room's parsers (the game's
// messages, the room's frames from either side, a discovery answer), which must answer each
// with a message or a reason, never read past the bytes or fail.
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "engine/net/lan_discovery.h"
#include "engine/net/room_wire.h"
#include "game/multiplayer/room_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const game::ParsedRoomMessage m = game::ParseRoomMessage(bytes);
  if (const auto* message = std::get_if<game::RoomMessage>(&m)) {
    // What parses keeps to its promises: a valid name within its length, numbers that are numbers.
    if (message->type == game::RoomMessageType::Name &&
        game::CutUtf8(message->name, game::kMaxNameChars) != message->name)
      __builtin_trap();
  }
  (void)engine::net::wire::Parse(bytes, /*fromHost=*/true);
  (void)engine::net::wire::Parse(bytes, /*fromHost=*/false);
  (void)engine::net::IsProbe(bytes);
  (void)engine::net::ParseAnswer(bytes);
  return 0;
}
