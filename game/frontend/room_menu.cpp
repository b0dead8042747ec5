#include "game/frontend/room_menu.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/net/room_address.h"
#include "engine/net/room_module.h"
#include "game/frontend/main_menu.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(RoomMenu)

namespace {

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

std::string PortOf(const engine::net::Room& room) {
  const std::string a = room.address();
  return a.substr(a.rfind(':') + 1);
}

}  // namespace

void RoomMenu::Say(const std::string& text) {
  if (engine::UiLabel* l = status.get()) l->text = text;
}

void RoomMenu::HostRoom() {
  engine::net::RoomService* rooms = engine::net::CurrentRoomService();
  if (!rooms) {
    // No network in this run: the map is chosen, and nothing hands it over.
    if (MainMenu* m = mainMenu.get()) m->ChooseMpMap();
    return;
  }
  std::string error;
  engine::net::HostOptions o;
  o.port = static_cast<std::uint16_t>(port);
  if (!rooms->Host(o, Level::GetMultiplayerUsername() + "'s room", error)) {
    news_ = "NO ROOM: " + Upper(error);
    engine::Log::Warning("room: cannot host: " + error);
    return;
  }
  made_ = true;
  news_.clear();
  Level::multiplayer = 1;
  if (MainMenu* m = mainMenu.get()) m->ChooseMpMap();
}

void RoomMenu::FindRooms() {
  engine::net::RoomService* rooms = engine::net::CurrentRoomService();
  if (!rooms) return;
  rooms->Probe();
  finding_ = true;
  news_ = "LOOKING FOR ROOMS ON YOUR NETWORK...";
}

void RoomMenu::Join(const std::string& host, int port) {
  engine::net::RoomService* rooms = engine::net::CurrentRoomService();
  if (!rooms) return;
  engine::net::JoinOptions o;
  o.host = host;
  o.port = static_cast<std::uint16_t>(port);
  std::string error;
  if (!rooms->Join(o, error)) {
    news_ = "CANNOT JOIN: " + Upper(error);
    return;
  }
  made_ = true;
  news_.clear();
  Level::multiplayer = 1;
  Level::host = 0;
}

void RoomMenu::JoinTyped() {
  const engine::UiTextField* field = address.get();
  const std::string text = field ? field->text : std::string();
  std::string error;
  const auto at = engine::net::ParseRoomAddress(text, error);
  if (!at) {
    news_ = text.empty() ? "TYPE THE HOST'S ADDRESS FIRST" : "NOT AN ADDRESS: " + Upper(error);
    return;
  }
  Join(at->host, at->port);
}

void RoomMenu::JoinFound(int index) {
  const engine::net::RoomService* rooms = engine::net::CurrentRoomService();
  if (!rooms || index < 0 || index >= static_cast<int>(rooms->found().size())) return;
  const engine::net::FoundRoom& r = rooms->found()[static_cast<size_t>(index)];
  Join(r.host, r.port);
}

void RoomMenu::ShowFound() {
  const engine::net::RoomService* rooms = engine::net::CurrentRoomService();
  const std::vector<engine::net::FoundRoom> none;
  const auto& found = rooms && finding_ ? rooms->found() : none;
  for (size_t i = 0; i < found_rooms.size(); ++i) {
    engine::Object* row = found_rooms[i].get();
    if (!row) continue;
    const bool shown = i < found.size();
    row->SetActive(shown);
    if (!shown) continue;
    const engine::net::FoundRoom& r = found[i];
    if (const engine::Transform* caption = row->transform().Find("caption"))
      if (auto* label = caption->object().GetComponent<engine::UiLabel>())
        label->text = "JOIN " + Upper(r.name) + "  (" + r.host + ", " + std::to_string(r.guests) +
                      (r.guests == 1 ? " GUEST)" : " GUESTS)");
  }
  if (finding_ && !found.empty() && news_.rfind("LOOKING", 0) == 0) news_.clear();
}

void RoomMenu::Update() {
  const MainMenu* menu = mainMenu.get();
  const int panel = menu ? menu->currentPanel : -1;
  engine::net::RoomService* rooms = engine::net::CurrentRoomService();
  engine::net::Room* room = rooms ? rooms->room() : nullptr;
  // Out of the multiplayer screens, a room made here is left (one joined from the command
  // line waits for its map wherever the menu is).
  if (room && made_ && panel != 8 && panel != 9) {
    rooms->Leave();
    room = nullptr;
    made_ = false;
    Level::host = 0;
  }
  if (engine::UiTextField* field = address.get()) field->editing = panel == 8 && !room;
  ShowFound();
  std::string text = news_;
  if (room && !room->hosting()) {
    switch (room->state()) {
      case engine::net::RoomState::Connecting:
        text = "JOINING " + room->address() + "...";
        break;
      case engine::net::RoomState::Open:
        text = "IN THE ROOM AT " + room->address() +
               ": THE DRIVE STARTS WHEN THE HOST CHOOSES THE MAP";
        break;
      case engine::net::RoomState::Closed:
        news_ = "THE ROOM AT " + room->address() + " IS GONE";
        text = news_;
        rooms->Leave();
        made_ = false;
        break;
    }
  } else if (room && room->hosting()) {
    const size_t n = room->participants().size();
    if (engine::UiLabel* l = map_status.get())
      l->text = "ROOM OPEN ON PORT " + PortOf(*room) + ", " + std::to_string(n) +
                (n == 1 ? " PLAYER" : " PLAYERS") + " IN IT: CHOOSE ITS MAP";
  }
  Say(text);
}

}  // namespace game
