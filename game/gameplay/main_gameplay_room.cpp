// What the drive tells a multiplayer room's bookkeeping: the player's bus and its spawn point,
// the drive's XP, the players panel's rows; and where in the room the player starts.
#include "engine/net/room_module.h"
#include "game/gameplay/main_gameplay.h"
#include "game/multiplayer/multiplayer_main.h"
#include "game/profile/level.h"

namespace game {

int MainGameplay::LocalSpawn() const {
  return Level::multiplayer != 0 && vehicle ? spawn_id : -1;
}

std::vector<PlayerGUI*> MainGameplay::PlayerRows() const {
  std::vector<PlayerGUI*> rows;
  for (const auto& r : mp_players) rows.push_back(r.get());
  return rows;
}

int MainGameplay::RoomSpawn(int draw) {
  const engine::net::Room* room = engine::net::CurrentRoom();
  const int seat = room ? room->seat() : 0;
  return (draw + (seat > 0 ? seat : 0)) % MultiplayerMain::kMaxPlayers;
}

}  // namespace game
