#pragma once
// The engine's room service: at most one room at a time, kept across scene loads, serviced at
// the start of every frame (before input), with the beacon that makes a hosted room findable
// on the local network and the finder that looks for rooms there. Scenes reach it through
// CurrentRoomService(); without one (tests, tools) there is no multiplayer at all.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/module.h"
#include "engine/net/enet_room.h"
#include "engine/net/lan_discovery.h"
#include "engine/net/room.h"

namespace engine::net {

class RoomService : public EngineModule {
 public:
  RoomService() = default;
  ~RoomService() override;

  // The room this run is in, if any (open, connecting, or closed and not yet left).
  Room* room() const { return room_.get(); }

  // Hosts a room (leaving any other first); false, with the reason, when it cannot be had.
  // `name` is what the beacon calls the room on the local network.
  bool Host(const HostOptions& options, const std::string& name, std::string& error);
  // Starts joining a room (leaving any other first).
  bool Join(const JoinOptions& options, std::string& error);
  // Installs a room made elsewhere (tests).
  void Adopt(std::unique_ptr<Room> room);
  // Leaves the room (waiting at most `waitSeconds` for the goodbyes) and forgets it.
  void Leave(double waitSeconds = 0.5);

  // Looks for rooms on the local network: Probe() asks (and asks again every second for the
  // next ten, for rooms that start meanwhile or a probe that was lost), found() is what has
  // answered since.
  void Probe();
  const std::vector<FoundRoom>& found() const { return found_; }

  // The discovery port the beacon listens on and the finder asks (tests use their own).
  void SetDiscoveryPort(std::uint16_t port) { discoveryPort_ = port; }

  void PollEvents(Engine&) override;

 private:
  std::unique_ptr<Room> room_;
  std::unique_ptr<LanBeacon> beacon_;
  std::unique_ptr<LanFinder> finder_;
  std::vector<FoundRoom> found_;
  int probesLeft_ = 0;
  std::chrono::steady_clock::time_point lastProbe_;
  std::string name_;
  std::uint16_t discoveryPort_ = kDiscoveryPort;
};

// The running engine's room service; null when it has none.
RoomService* CurrentRoomService();
// The running engine's room, if it is in one.
Room* CurrentRoom();

}  // namespace engine::net
