#include "game/multiplayer/multiplayer_main.h"

#include <variant>

#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/text_mesh.h"
#include "game/multiplayer/multiplayer_controller.h"
#include "game/multiplayer/player_gui.h"
#include "game/multiplayer/room_drive.h"
#include "game/multiplayer/room_message.h"
#include "game/names/fleet.h"

namespace game {

KB_COMPONENT(MultiplayerMain)

namespace {

// Warnings about refused messages are capped, so a peer that keeps sending nonsense cannot
// fill the log; the rest are only counted.
constexpr int kWarnings = 20;

}  // namespace

std::vector<std::uint8_t> MultiplayerMain::SetIdentifier(std::uint8_t id,
                                                         const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size() + 1);
  out.push_back(id);
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

std::vector<std::uint8_t> MultiplayerMain::Identify(const std::vector<std::uint8_t>& bytes) {
  return bytes.empty() ? std::vector<std::uint8_t>{}
                       : std::vector<std::uint8_t>(bytes.begin() + 1, bytes.end());
}

bool MultiplayerMain::AlreadyAdded(const std::string& s) const {
  for (int i = 0; i < players_index && i < kMaxPlayers; ++i)
    if (players[i][0] == s) return true;
  return false;
}

int MultiplayerMain::GetPlayerIndex(const std::string& s) const {
  int found = 0;
  for (int i = 0; i < players_index && i < kMaxPlayers; ++i)
    if (players[i][0] == s) found = i;
  return found;
}

MultiplayerController* MultiplayerMain::Replica(int row) const {
  if (row < 0 || row >= players_index || row >= kMaxPlayers) return nullptr;
  const engine::Object* v = vehicles[row].get();
  return v ? v->GetComponent<MultiplayerController>() : nullptr;
}

void MultiplayerMain::Drop(const std::string& sender, const std::string& why) {
  ++dropped;
  if (warnings_ < kWarnings) {
    ++warnings_;
    engine::Log::Warning("MultiplayerMain: dropped " + why + " from '" + sender + "'" +
                         (warnings_ == kWarnings ? "; further drops are only counted" : ""));
  }
}

void MultiplayerMain::OnMessageReceived(const std::string& senderParticipantId,
                                        const std::vector<std::uint8_t>& byteArray) {
  const std::string& sender = senderParticipantId;
  if (sender.empty()) return Drop("(no one)", "a message from no participant");
  if (sender == local_participant) return Drop(sender, "a message claiming to be this player's");
  const ParsedRoomMessage parsed = ParseRoomMessage(byteArray);
  if (const auto* refused = std::get_if<RoomMessageRefused>(&parsed))
    return Drop(sender, refused->why);
  const RoomMessage& m = std::get<RoomMessage>(parsed);
  switch (m.type) {
    case RoomMessageType::Announce:
      if (AlreadyAdded(sender)) return;  // a repeat: the participant has its replica
      return Announce(sender, m.first, m.second);
    case RoomMessageType::Name: {
      if (!AlreadyAdded(sender)) return Drop(sender, "a name before its announcement");
      const int row = GetPlayerIndex(sender);
      if (players[row][1] == m.name) return;
      players[row][1] = m.name;
      if (MultiplayerController* r = Replica(row))
        if (engine::TextMesh* label = r->player_name.get()) label->text = m.name;
      return;
    }
    case RoomMessageType::Xp:
      if (!AlreadyAdded(sender)) return Drop(sender, "XP before its announcement");
      players[GetPlayerIndex(sender)][2] = std::to_string(m.xp);
      return;
    default:
      return;  // the replicas' messages
  }
}

int MultiplayerMain::LocalSpawn() const {
  const engine::Object* m = main.get();
  const RoomDrive* drive = m ? m->GetComponent<RoomDrive>() : nullptr;
  return drive ? drive->LocalSpawn() : -1;
}

int MultiplayerMain::FreeSpawn() const {
  const int local = LocalSpawn();
  for (int s = 0; s < static_cast<int>(SpawnPoints.size()); ++s) {
    if (s == local || !SpawnPoints[s]) continue;
    bool used = false;
    for (int r = 0; r < players_index && r < kMaxPlayers; ++r) used = used || spawns[r] == s;
    if (!used) return s;
  }
  return -1;
}

void MultiplayerMain::Announce(const std::string& sender, int bus, int spawn) {
  // Everything is checked before anything is written: a refused announcement leaves no row.
  if (players_index >= kMaxPlayers)
    return Drop(sender, "the announcement of a ninth participant (the table holds " +
                            std::to_string(kMaxPlayers) + ")");
  if (spawn >= static_cast<int>(SpawnPoints.size()) || !SpawnPoints[spawn])
    return Drop(sender, "an announcement at spawn point " + std::to_string(spawn) +
                            ", which map has " + std::to_string(SpawnPoints.size()) + " of");
  // The path is the fleet's, for a number of the fleet: nothing a peer sends becomes a path.
  if (bus < 0 || bus >= fleet::kBusCount)
    return Drop(sender, "an announcement of bus " + std::to_string(bus) +
                            ", which the fleet (0 to " + std::to_string(fleet::kBusCount - 1) +
                            ") does not have");
  const std::string path = "VehiclesMultiplayer/bus" + std::to_string(bus);
  const auto bus_template = engine::Resources::Load<engine::ObjectTemplate>(path);
  if (!bus_template)
    return Drop(sender, "an announcement of bus " + std::to_string(bus) + ", which has no \"" +
                            path + "\"");
  // Two buses on one spot would start inside each other.
  int at = spawn;
  if (at == LocalSpawn() || [&] {
        for (int r = 0; r < players_index; ++r)
          if (spawns[r] == at) return true;
        return false;
      }()) {
    if (const int free = FreeSpawn(); free >= 0) at = free;
  }
  const engine::Transform& point = SpawnPoints[at]->transform();
  engine::Object* replica = engine::Instantiate(*bus_template, point.position(), point.rotation());
  if (!replica)
    return Drop(sender, "an announcement whose bus \"" + path + "\" did not instantiate");
  MultiplayerController* controller = replica->GetComponent<MultiplayerController>();
  if (!controller) {
    engine::Destroy(*replica);
    return Drop(sender, "an announcement of bus " + std::to_string(bus) + ", whose \"" + path +
                            "\" has no MultiplayerController");
  }
  const int row = players_index;
  players[row] = {sender, "", ""};
  vehicles[row] = replica;
  spawns[row] = at;
  controller->participant_id = sender;
  ++players_index;
  engine::Log::Info("MultiplayerMain: " + sender + " drives bus " + std::to_string(bus) +
                    " from spawn point " + std::to_string(at));
}

void MultiplayerMain::OnParticipantLeft(const std::string& id) {
  if (!AlreadyAdded(id)) return;
  const int row = GetPlayerIndex(id);
  if (engine::Object* v = vehicles[row].get()) engine::Destroy(*v);
  const int last = players_index - 1;
  players[row] = players[last];
  vehicles[row] = vehicles[last];
  spawns[row] = spawns[last];
  players[last] = {};
  vehicles[last] = nullptr;
  spawns[last] = 0;
  --players_index;
  engine::Log::Info("MultiplayerMain: " + id + " left; its bus is gone");
}

void MultiplayerMain::RefreshStats() {
  const engine::Object* m = main.get();
  const RoomDrive* drive = m ? m->GetComponent<RoomDrive>() : nullptr;
  if (!drive) return;
  const std::vector<PlayerGUI*> rows = drive->PlayerRows();
  for (int i = 0; i < kMaxPlayers && i < static_cast<int>(rows.size()); ++i) {
    PlayerGUI* row = rows[i];
    if (!row) continue;
    if (i < players_index && !players[i][0].empty())
      row->Show(players[i][1], players[i][2]);
    else
      row->Hide();
  }
}

}  // namespace game
