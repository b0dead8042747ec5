#pragma once
// The gameplay scene's line to the room, on the map's multiplayer content beside
// MultiplayerMain: every frame it hands what arrived to the room's bookkeeping and to every
// replica (each with its sender's identifier), removes the replicas of those who left, and,
// after the frame's updates, tells the room the player's own bus's state. Without a room
// (a drive with nobody to share it, or a test) it does nothing. Leaving the drive for the menu
// leaves the room.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/net/room.h"
#include "game/multiplayer/bus_state_sender.h"

namespace game {

class MultiplayerMain;

class RoomLink : public engine::Component {
 public:
  // The room to use instead of the engine's (tests with two rooms in one scene).
  engine::net::Room* room_override = nullptr;
  // The bookkeeping to feed; by default the MultiplayerMain on this object.
  engine::Ref<MultiplayerMain> mp_main;

  engine::net::Room* room() const;

  // Takes every event that has arrived and hands it on.
  void Pump();
  // Hands one event on; Leaving events are noted (see saidGoodbye).
  void Handle(const engine::net::RoomEvent& e);
  // The participant has said goodbye since this link was made.
  bool saidGoodbye(const std::string& id) const { return goodbyes_.count(id) != 0; }
  // The room's host is closing it.
  bool closing() const { return closing_; }

  // The player's bus as the room hears of it now; nothing without a bus of one's own.
  std::optional<BusState> LocalState() const;
  // Sends the bus's pose reliably, the last the room hears of it.
  void SendFinalState();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  // Going back to the menu from the drive leaves the room (a host closes it).
  void OnDestroy() override;

  template <class F>
  static void Reflect(F&) {}

 private:
  std::unique_ptr<BusStateSender> sender_;
  std::set<std::string> goodbyes_;
  bool closing_ = false;
};

}  // namespace game
