#pragma once
// Finding rooms on the local network. A host's beacon listens on the discovery port and
// answers every probe with its room's port, name and number of guests; a finder sends a
// probe to the network's broadcast address (and to this machine) and gathers the answers.
// Datagrams come from anyone: both sides parse them as outside input.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/net/room.h"

namespace engine::net {

// What a beacon says of its room.
struct RoomBeaconInfo {
  std::uint16_t port = kDefaultRoomPort;
  std::string name;  // at most 32 bytes are sent
  std::uint8_t guests = 0;
};

// A room a finder heard of.
struct FoundRoom {
  std::string host;  // the dotted address the answer came from
  std::uint16_t port = kDefaultRoomPort;
  std::string name;
  int guests = 0;
};

// The datagrams, pure: the probe is "KBROOM?1"; the answer "KBROOM!1", the port (2 bytes,
// little-endian), the guests (1 byte), the name's length (1 byte) and the name.
std::vector<std::uint8_t> ProbeDatagram();
bool IsProbe(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> AnswerDatagram(const RoomBeaconInfo& info);
std::optional<RoomBeaconInfo> ParseAnswer(std::span<const std::uint8_t> bytes);

class LanBeacon {
 public:
  // Listens on `port` (0: a free one, see port()); shares the port with other beacons of this
  // machine. ok() is false, with the reason, when no socket could be had.
  explicit LanBeacon(std::uint16_t port = kDiscoveryPort);
  ~LanBeacon();
  LanBeacon(const LanBeacon&) = delete;
  LanBeacon& operator=(const LanBeacon&) = delete;

  bool ok() const { return socket_ >= 0; }
  const std::string& error() const { return error_; }
  std::uint16_t port() const { return port_; }
  // Answers the probes that have arrived. Never blocks.
  void Answer(const RoomBeaconInfo& info);

 private:
  int socket_ = -1;
  std::uint16_t port_ = 0;
  std::string error_;
};

class LanFinder {
 public:
  explicit LanFinder(std::uint16_t discoveryPort = kDiscoveryPort);
  ~LanFinder();
  LanFinder(const LanFinder&) = delete;
  LanFinder& operator=(const LanFinder&) = delete;

  bool ok() const { return socket_ >= 0; }
  // Sends a probe to the broadcast address and to this machine; a fresh search forgets the
  // answers of the last.
  void Probe(bool fresh = true);
  // Gathers the answers that have arrived; the rooms heard of since the last probe.
  const std::vector<FoundRoom>& Poll();

 private:
  int socket_ = -1;
  std::uint16_t discoveryPort_;
  std::vector<FoundRoom> found_;
};

}  // namespace engine::net
