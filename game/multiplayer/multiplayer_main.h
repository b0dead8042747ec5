#pragma once
// The room bookkeeping of a multiplayer drive, on a map's multiplayer content (which also
// carries the drive's Route): the spawn points of the map, and at run time the table of remote
// participants (identifier, display name, XP) with the replica bus of each, made on their
// announcement and removed when they leave. It fills the HUD's players panel.
//
// Everything it reads comes from the network: an announcement is checked whole before any of
// it is written (a bus with a replica template, a spawn point the map has, a free row), names
// and XP count only from participants in the table, and what does not make sense is dropped
// with a warning and counted.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class MultiplayerController;

class MultiplayerMain : public engine::Component {
 public:
  static constexpr int kMaxPlayers = 8;

  std::vector<engine::Ref<engine::Object>> SpawnPoints;  // start positions; at least 8

  // Run-time state; not read from data.
  engine::Ref<engine::Object> main;  // the gameplay controller (a RoomDrive), set by the set-up
  // One row per remote participant: identifier, display name, XP as decimal text. Rows below
  // players_index are in use; the others are empty.
  std::array<std::array<std::string, 3>, kMaxPlayers> players;
  std::int32_t players_index = 0;                                 // the next free row
  std::array<engine::Ref<engine::Object>, kMaxPlayers> vehicles;  // the replica of each row
  std::array<int, kMaxPlayers> spawns{};                          // the spawn point of each row
  // This player's own identifier in the room: messages claiming it are not someone else's.
  std::string local_participant;
  // Messages refused so far (malformed, from no one known, or asking for what is not there).
  std::int32_t dropped = 0;

  // Room messages: announcements (3), names (7) and XP (8); other types are the replicas'.
  void OnMessageReceived(const std::string& senderParticipantId,
                         const std::vector<std::uint8_t>& byteArray);
  // A participant left the room or timed out: its replica goes and its row is freed (the last
  // row moves into it, so the rows in use stay together).
  void OnParticipantLeft(const std::string& id);

  // A new array: `id` in byte 0, `bytes` after it.
  static std::vector<std::uint8_t> SetIdentifier(std::uint8_t id,
                                                 const std::vector<std::uint8_t>& bytes);
  // The payload: every byte but the first.
  static std::vector<std::uint8_t> Identify(const std::vector<std::uint8_t>& bytes);
  // A row in use has `s` as its identifier.
  bool AlreadyAdded(const std::string& s) const;
  // The highest row in use whose identifier is `s`; 0 when there is none.
  int GetPlayerIndex(const std::string& s) const;
  // Fills the players panel: a row per participant, the others hidden.
  void RefreshStats();

  // The replica of a row in use; null for any other.
  MultiplayerController* Replica(int row) const;

  template <class F>
  static void Reflect(F& f) {
    f.Field("SpawnPoints", &MultiplayerMain::SpawnPoints);
  }

 private:
  void Announce(const std::string& sender, int bus, int spawn);
  // A spawn point no one uses, the player's own included; -1 when every one is taken.
  int FreeSpawn() const;
  int LocalSpawn() const;
  void Drop(const std::string& sender, const std::string& why);

  int warnings_ = 0;
};

}  // namespace game
