/*
 * Holds the program's one current room and drives it, its beacon and the room search from
 * PollEvents(). Hosting, joining and adopting all leave the old room first, so two are never held
 * at once. The search runs independently of whether there is a room.
 */
#include "engine/net/room_module.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::net {

RoomService::~RoomService() {
  Leave(0.2);
}

bool RoomService::Host(const HostOptions& options, const std::string& name, std::string& error) {
  // Comes before the new room is made, so the old one is gone even if hosting then fails.
  Leave();
  room_ = HostRoom(options, error);
  if (!room_) return false;
  name_ = name;
  beacon_ = std::make_unique<LanBeacon>(discoveryPort_);
  if (!beacon_->ok()) {
    // The room works without it; it is only not found by a search.
    Log::Warning("room: no beacon on the local network (" + beacon_->error() +
                 "); guests must type the host's address");
    beacon_.reset();
  }
  Log::Info("room: hosting on port " + room_->address().substr(room_->address().find(':') + 1));
  return true;
}

bool RoomService::Join(const JoinOptions& options, std::string& error) {
  Leave();
  room_ = JoinRoom(options, error);
  if (room_) Log::Info("room: joining " + room_->address());
  return room_ != nullptr;
}

void RoomService::Adopt(std::unique_ptr<Room> room) {
  Leave();
  room_ = std::move(room);
}

void RoomService::Leave(double waitSeconds) {
  // Dropped before the room's wait, so no probe is answered for a room being left.
  beacon_.reset();
  if (!room_) return;
  room_->Leave(waitSeconds);
  room_.reset();
}

void RoomService::Probe() {
  if (!finder_) finder_ = std::make_unique<LanFinder>(discoveryPort_);
  found_.clear();
  finder_->Probe();
  // Ten repeats at least a second apart follow the first probe, since a datagram may be lost.
  probesLeft_ = 10;
  lastProbe_ = std::chrono::steady_clock::now();
}

void RoomService::PollEvents(Engine&) {
  // Runs before the beacon answers, so the guest count it sends reflects what just arrived.
  if (room_) room_->Service();
  if (beacon_ && room_ && room_->hosting()) {
    RoomBeaconInfo info;
    const std::string& a = room_->address();
    info.port = static_cast<std::uint16_t>(std::stoi(a.substr(a.rfind(':') + 1)));
    info.name = name_;
    info.guests = static_cast<std::uint8_t>(room_->participants().size());
    beacon_->Answer(info);
  }
  if (!finder_) return;
  const auto now = std::chrono::steady_clock::now();
  if (probesLeft_ > 0 && now - lastProbe_ >= std::chrono::seconds(1)) {
    // Not fresh, so rooms found by earlier probes stay listed.
    finder_->Probe(/*fresh=*/false);
    lastProbe_ = now;
    --probesLeft_;
  }
  found_ = finder_->Poll();
}

RoomService* CurrentRoomService() {
  Engine* e = Engine::Current();
  return e ? e->GetModule<RoomService>() : nullptr;
}

Room* CurrentRoom() {
  RoomService* s = CurrentRoomService();
  return s ? s->room() : nullptr;
}

}  // namespace engine::net
