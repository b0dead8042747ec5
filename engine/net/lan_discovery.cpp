/*
 * Lets a machine that hosts a room be found on the local network through small UDP datagrams sent
 * by ENet's raw sockets. The finder's probe reaches the beacon's socket, and the beacon replies to
 * whatever address the probe came from, so the finder needs no fixed port. Building and parsing
 * the datagrams touches no socket. Both classes own a non-blocking socket, with -1 standing for
 * none, and do nothing on the network without it. Answers pile up in the socket until Poll() reads
 * them and folds them into the finder's list.
 */
#include "engine/net/lan_discovery.h"

#include <enet/enet.h>

#include <algorithm>
#include <array>

namespace engine::net {
namespace {

constexpr std::array<std::uint8_t, 8> kProbe = {'K', 'B', 'R', 'O', 'O', 'M', '?', '1'};
constexpr std::array<std::uint8_t, 8> kAnswer = {'K', 'B', 'R', 'O', 'O', 'M', '!', '1'};
constexpr std::size_t kMaxName = 32;
// Larger than the longest answer, which is 8 tag bytes, 4 fixed bytes and 32 of name: 44.
constexpr std::size_t kDatagram = 128;

// The size test has to come first: it keeps the comparison from reading past the end of a short
// datagram.
bool StartsWith(std::span<const std::uint8_t> b, const std::array<std::uint8_t, 8>& tag) {
  return b.size() >= tag.size() && std::equal(tag.begin(), tag.end(), b.begin());
}

// A non-blocking UDP socket; -1 when none could be had.
int OpenSocket(std::uint16_t port, bool shared, bool broadcast, std::string& error) {
  const ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (s == ENET_SOCKET_NULL) {
    error = "no socket";
    return -1;
  }
  enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
  // Set before the bind, since address reuse has no effect on a bind already made.
  if (shared) enet_socket_set_option(s, ENET_SOCKOPT_REUSEADDR, 1);
  if (broadcast) enet_socket_set_option(s, ENET_SOCKOPT_BROADCAST, 1);
  ENetAddress at{};
  at.host = ENET_HOST_ANY;
  at.port = port;
  if (enet_socket_bind(s, &at) != 0) {
    error = "port " + std::to_string(port) + " cannot be had";
    // The caller gets -1 rather than the handle, so the socket must be closed here or it leaks.
    enet_socket_destroy(s);
    return -1;
  }
  return s;
}

// Asks the system which port the socket got, which is how a request for port 0 learns its number;
// 0 when that fails.
std::uint16_t BoundPort(int s) {
  ENetAddress a{};
  return enet_socket_get_address(s, &a) == 0 ? a.port : 0;
}

void SendTo(int s, const ENetAddress& to, std::span<const std::uint8_t> bytes) {
  ENetBuffer b;
  // ENetBuffer holds a non-const pointer even for sending; the send just reads the bytes.
  b.data = const_cast<std::uint8_t*>(bytes.data());
  b.dataLength = bytes.size();
  enet_socket_send(s, &to, &b, 1);  // a lost probe or answer is sent again next time
}

}  // namespace

std::vector<std::uint8_t> ProbeDatagram() {
  return {kProbe.begin(), kProbe.end()};
}

bool IsProbe(std::span<const std::uint8_t> bytes) {
  return bytes.size() == kProbe.size() && StartsWith(bytes, kProbe);
}

std::vector<std::uint8_t> AnswerDatagram(const RoomBeaconInfo& info) {
  std::vector<std::uint8_t> out(kAnswer.begin(), kAnswer.end());
  // Low byte first: port 47860 is 0xBAF4, so F4 goes out, then BA.
  out.push_back(static_cast<std::uint8_t>(info.port & 0xFF));
  out.push_back(static_cast<std::uint8_t>(info.port >> 8));
  out.push_back(info.guests);
  // Cut by bytes, so the length fits its single byte and ParseAnswer accepts it.
  const std::size_t n = std::min(info.name.size(), kMaxName);
  out.push_back(static_cast<std::uint8_t>(n));
  out.insert(out.end(), info.name.begin(), info.name.begin() + static_cast<std::ptrdiff_t>(n));
  return out;
}

std::optional<RoomBeaconInfo> ParseAnswer(std::span<const std::uint8_t> b) {
  constexpr std::size_t head = kAnswer.size() + 4;
  // A datagram shorter than the 12 fixed bytes is refused before bytes 8 to 11 are read.
  if (b.size() < head || !StartsWith(b, kAnswer)) return std::nullopt;
  RoomBeaconInfo info;
  info.port = static_cast<std::uint16_t>(b[8] | (b[9] << 8));
  info.guests = b[10];
  const std::size_t n = b[11];
  // The length must match exactly: a name of 3 needs 15 bytes, neither more nor fewer. Port 0 is
  // refused because nobody can connect to it.
  if (info.port == 0 || n > kMaxName || b.size() != head + n) return std::nullopt;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = static_cast<char>(b[head + i]);
    // Shown on a menu: printable ASCII only; anything else reads as '?'.
    info.name.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  }
  return info;
}

LanBeacon::LanBeacon(std::uint16_t port) {
  socket_ = OpenSocket(port, /*shared=*/true, /*broadcast=*/false, error_);
  if (socket_ >= 0) port_ = BoundPort(socket_);
}

LanBeacon::~LanBeacon() {
  if (socket_ >= 0) enet_socket_destroy(socket_);
}

void LanBeacon::Answer(const RoomBeaconInfo& info) {
  if (socket_ < 0) return;
  std::array<std::uint8_t, kDatagram> buf{};
  // A bounded number a frame, so a storm of probes cannot hold the frame up.
  for (int i = 0; i < 32; ++i) {
    ENetAddress from{};
    ENetBuffer b{buf.data(), buf.size()};
    const int n = enet_socket_receive(socket_, &from, &b, 1);
    // Zero means nothing is waiting and a negative number an error; either ends this call. Probes
    // beyond the 32 stay queued for the next one.
    if (n <= 0) return;
    if (IsProbe(std::span(buf.data(), static_cast<std::size_t>(n))))
      SendTo(socket_, from, AnswerDatagram(info));
  }
}

LanFinder::LanFinder(std::uint16_t discoveryPort) : discoveryPort_(discoveryPort) {
  std::string error;
  // Port 0 takes any free port, as beacons reply to the sender. The reason for a failure is
  // dropped here; ok() still tells of it.
  socket_ = OpenSocket(0, /*shared=*/false, /*broadcast=*/true, error);
}

LanFinder::~LanFinder() {
  if (socket_ >= 0) enet_socket_destroy(socket_);
}

void LanFinder::Probe(bool fresh) {
  if (fresh) found_.clear();
  if (socket_ < 0) return;
  const auto probe = ProbeDatagram();
  ENetAddress to{};
  to.port = discoveryPort_;
  to.host = ENET_HOST_BROADCAST;
  SendTo(socket_, to, probe);
  // Replaces the host and leaves the port as set above, so the second probe goes to the same
  // discovery port.
  enet_address_set_host_ip(&to, "127.0.0.1");
  SendTo(socket_, to, probe);
}

const std::vector<FoundRoom>& LanFinder::Poll() {
  if (socket_ < 0) return found_;
  std::array<std::uint8_t, kDatagram> buf{};
  for (int i = 0; i < 64; ++i) {
    ENetAddress from{};
    ENetBuffer b{buf.data(), buf.size()};
    const int n = enet_socket_receive(socket_, &from, &b, 1);
    if (n <= 0) break;
    const auto info = ParseAnswer(std::span(buf.data(), static_cast<std::size_t>(n)));
    if (!info) continue;
    char ip[64] = "";
    enet_address_get_host_ip(&from, ip, sizeof ip);
    FoundRoom r{ip, info->port, info->name, info->guests};
    // Repeated probes bring repeated answers; a room already listed under this address and port
    // keeps its first entry.
    const auto same = [&](const FoundRoom& f) { return f.host == r.host && f.port == r.port; };
    if (std::any_of(found_.begin(), found_.end(), same)) continue;
    // A room of this machine answers both the broadcast (from its network address) and the
    // direct probe (from 127.0.0.1): one entry, under the address the network knows it by.
    const auto loopbackTwin = [&](const FoundRoom& f) {
      // The inequality holds when exactly one of the two is the loopback address, so two rooms at
      // different network addresses stay apart even with equal names and ports.
      return f.port == r.port && f.name == r.name &&
             (f.host == "127.0.0.1") != (r.host == "127.0.0.1");
    };
    // Either answer may come first: a network address overwrites a loopback entry, while a
    // loopback answer arriving second is discarded.
    const auto twin = std::find_if(found_.begin(), found_.end(), loopbackTwin);
    if (twin == found_.end())
      found_.push_back(std::move(r));
    else if (twin->host == "127.0.0.1")
      *twin = std::move(r);
  }
  return found_;
}

}  // namespace engine::net
