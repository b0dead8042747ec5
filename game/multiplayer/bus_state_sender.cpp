#include "game/multiplayer/bus_state_sender.h"

#include "engine/net/room.h"
#include "game/multiplayer/room_message.h"

namespace game {
namespace {

using engine::net::Delivery;

void Keep(engine::net::Room& room, const std::vector<std::uint8_t>& m) {
  room.Send(m, Delivery::Reliable, /*keep=*/true);
}

}  // namespace

BusStateSender::BusStateSender(int bus, int spawn, std::string name)
    : bus_(bus), spawn_(spawn), name_(std::move(name)) {}

void BusStateSender::SendPose(engine::net::Room& room, const BusState& s, bool reliable) {
  const Delivery d = reliable ? Delivery::Reliable : Delivery::Sequenced;
  room.Send(PositionMessage(s.position), d);
  room.Send(RotationMessage(s.euler), d);
  room.Send(VelocityMessage(s.velocity), d);
}

void BusStateSender::Step(engine::net::Room& room, const BusState& s, double now) {
  if (!announced_) {
    // The announcement first: the others make the replica from it.
    Keep(room, AnnounceMessage(bus_, spawn_));
    Keep(room, NameMessage(name_));
    announced_ = true;
  }
  if (now - lastPose_ >= kPoseInterval - 1e-6) {
    SendPose(room, s, false);
    lastPose_ = now;
  }
  const bool first = !sent_;
  if (first || s.left != sent_->left || s.right != sent_->right)
    Keep(room, IndicatorsMessage(s.left, s.right));
  if (first || s.headlights != sent_->headlights) Keep(room, HeadlightsMessage(s.headlights));
  if (first || s.brakes != sent_->brakes) Keep(room, BrakeLightsMessage(s.brakes));
  if (first || s.horn != sent_->horn) Keep(room, HornMessage(s.horn));
  sent_ = s;
  if (now - lastXp_ >= kXpInterval - 1e-6) {
    Keep(room, XpMessage(s.xp));
    lastXp_ = now;
  }
}

void BusStateSender::SendFinal(engine::net::Room& room, const BusState& s) {
  if (!announced_) return;
  SendPose(room, s, true);
}

}  // namespace game
