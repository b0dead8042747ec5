#include "game/multiplayer/room_link.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/net/room_module.h"
#include "engine/physics/rigid_body.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_light.h"
#include "game/multiplayer/multiplayer_controller.h"
#include "game/multiplayer/multiplayer_main.h"
#include "game/multiplayer/room_drive.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(RoomLink)

namespace {

const RoomDrive* DriveOf(const MultiplayerMain* m) {
  const engine::Object* main = m ? m->main.get() : nullptr;
  return main ? main->GetComponent<RoomDrive>() : nullptr;
}

bool AnyLit(const std::vector<engine::Ref<VehicleLight>>& lamps) {
  for (const auto& l : lamps)
    if (const VehicleLight* lamp = l.get(); lamp && lamp->lit()) return true;
  return false;
}

}  // namespace

engine::net::Room* RoomLink::room() const {
  return room_override ? room_override : engine::net::CurrentRoom();
}

void RoomLink::Awake() {
  if (!mp_main) mp_main = object().GetComponent<MultiplayerMain>();
}

void RoomLink::Handle(const engine::net::RoomEvent& e) {
  using Kind = engine::net::RoomEvent::Kind;
  MultiplayerMain* m = mp_main.get();
  engine::net::Room* r = room();
  switch (e.kind) {
    case Kind::Message: {
      if (!m) return;
      const int before = m->dropped;
      m->OnMessageReceived(e.participant, e.bytes);
      if (m->dropped != before && r) r->CountDropped();
      for (int row = 0; row < m->players_index; ++row)
        if (MultiplayerController* replica = m->Replica(row))
          replica->OnMessageReceived(e.participant, e.bytes);
      return;
    }
    case Kind::Left:
      if (m) m->OnParticipantLeft(e.participant);
      return;
    case Kind::Leaving:
      goodbyes_.insert(e.participant);
      return;
    case Kind::Closing:
      closing_ = true;
      return;
    default:
      return;  // joins show with their announcement; the room's info is the menu's
  }
}

void RoomLink::Pump() {
  engine::net::Room* r = room();
  if (!r) return;
  if (MultiplayerMain* m = mp_main.get()) m->local_participant = r->selfId();
  while (auto e = r->Poll()) Handle(*e);
}

void RoomLink::Update() {
  Pump();
}

std::optional<BusState> RoomLink::LocalState() const {
  const RoomDrive* drive = DriveOf(mp_main.get());
  const Vehicle* bus = drive ? drive->LocalBus() : nullptr;
  if (!bus) return std::nullopt;
  BusState s;
  const engine::Transform& t = bus->transform();
  s.position = t.position();
  s.euler = t.eulerAngles();
  if (const auto* body = bus->object().GetComponent<engine::RigidBody>())
    s.velocity = body->velocity();
  s.left = bus->leftBlinkers || bus->hazards;
  s.right = bus->rightBlinkers || bus->hazards;
  s.headlights = bus->headlight_phase;
  s.brakes = AnyLit(bus->stops);
  const engine::AudioSource* horn = bus->sound_horn.get();
  s.horn = horn && horn->isPlaying();
  s.xp = drive->LocalXp();
  return s;
}

void RoomLink::LateUpdate() {
  engine::net::Room* r = room();
  if (!r || r->state() != engine::net::RoomState::Open) return;
  const std::optional<BusState> state = LocalState();
  if (!state) return;  // a room's host without a bus of its own sends nothing of one
  if (!sender_) {
    const RoomDrive* drive = DriveOf(mp_main.get());
    const int spawn = drive ? drive->LocalSpawn() : 0;
    sender_ = std::make_unique<BusStateSender>(Level::GetVehicle(), spawn,
                                               Level::GetMultiplayerUsername());
    engine::Log::Info("RoomLink: " + r->selfId() + " drives bus " +
                      std::to_string(Level::GetVehicle()) + " from spawn point " +
                      std::to_string(spawn));
  }
  sender_->Step(*r, *state, engine::Time::unscaledTime());
}

void RoomLink::OnDestroy() {
  // The run's end takes its own leave of the room (it reports first); so does a test's room.
  if (engine().quitting() || room_override || Level::loadGame != 0) return;
  if (engine::net::RoomService* rooms = engine::net::CurrentRoomService(); rooms && rooms->room()) {
    SendFinalState();
    rooms->Leave();
  }
}

void RoomLink::SendFinalState() {
  engine::net::Room* r = room();
  const std::optional<BusState> state = LocalState();
  if (r && sender_ && state) sender_->SendFinal(*r, *state);
}

}  // namespace game
