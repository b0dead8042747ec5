#include "engine/net/room_wire.h"

#include <algorithm>

namespace engine::net::wire {
namespace {

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
  bool Byte(std::uint8_t& out) {
    if (at_ >= b_.size()) return false;
    out = b_[at_++];
    return true;
  }
  bool Id(std::string& out) {
    std::uint8_t n = 0;
    if (!Byte(n) || n == 0 || n > kMaxIdBytes || b_.size() - at_ < n) return false;
    out.assign(reinterpret_cast<const char*>(b_.data() + at_), n);
    at_ += n;
    return true;
  }
  Bytes Rest() { return Bytes(b_.begin() + static_cast<std::ptrdiff_t>(at_), b_.end()); }
  bool AtEnd() const { return at_ == b_.size(); }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t at_ = 0;
};

void PutId(Bytes& out, const std::string& id) {
  const std::size_t n = std::min(id.size(), kMaxIdBytes);
  out.push_back(static_cast<std::uint8_t>(n));
  out.insert(out.end(), id.begin(), id.begin() + static_cast<std::ptrdiff_t>(n));
}

Bytes With(Kind kind, std::span<const std::uint8_t> tail = {}) {
  Bytes out;
  out.reserve(1 + tail.size());
  out.push_back(static_cast<std::uint8_t>(kind));
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

}  // namespace

std::variant<Frame, Refused> Parse(std::span<const std::uint8_t> bytes, bool fromHost) {
  if (bytes.empty()) return Refused{"an empty frame"};
  if (bytes.size() > kMaxMessageBytes + 2 + kMaxIdBytes)
    return Refused{"a frame of " + std::to_string(bytes.size()) + " bytes, longer than allowed"};
  Reader r(bytes);
  std::uint8_t k = 0;
  r.Byte(k);
  Frame f;
  f.kind = static_cast<Kind>(k);
  const auto bad = [&](const char* what) {
    return Refused{std::string("a ") + what + " frame that does not fit its layout"};
  };
  if (!fromHost) {
    switch (f.kind) {
      case Kind::Message: {
        std::uint8_t keep = 0;
        if (!r.Byte(keep) || keep > 1) return bad("message");
        f.keep = keep == 1;
        f.payload = r.Rest();
        if (f.payload.empty()) return Refused{"an empty message"};
        if (f.payload.size() > kMaxMessageBytes) return Refused{"a message longer than allowed"};
        return f;
      }
      case Kind::Goodbye:
        if (!r.AtEnd()) return bad("goodbye");
        return f;
      default:
        return Refused{"frame kind " + std::to_string(k) + ", which a guest does not send"};
    }
  }
  switch (f.kind) {
    case Kind::Welcome:
      if (!r.Id(f.id) || !r.Byte(f.seat)) return bad("welcome");
      f.payload = r.Rest();
      return f;
    case Kind::Joined:
    case Kind::Leaving:
      if (!r.Id(f.id) || !r.AtEnd()) return bad(f.kind == Kind::Joined ? "joined" : "leaving");
      return f;
    case Kind::Left: {
      std::uint8_t reason = 0;
      if (!r.Id(f.id) || !r.Byte(reason) || reason > 2 || !r.AtEnd()) return bad("left");
      f.reason = static_cast<LeftReason>(reason);
      return f;
    }
    case Kind::Relayed:
      if (!r.Id(f.id)) return bad("relayed");
      f.payload = r.Rest();
      if (f.payload.empty()) return Refused{"an empty relayed message"};
      return f;
    case Kind::Info:
      f.payload = r.Rest();
      return f;
    case Kind::Closing:
    case Kind::Full:
      if (!r.AtEnd()) return bad(f.kind == Kind::Closing ? "closing" : "full");
      return f;
    default:
      return Refused{"frame kind " + std::to_string(k) + ", which a host does not send"};
  }
}

Bytes MessageFrame(std::span<const std::uint8_t> message, bool keep) {
  Bytes out = With(Kind::Message);
  out.push_back(keep ? 1 : 0);
  out.insert(out.end(), message.begin(), message.end());
  return out;
}

Bytes GoodbyeFrame() {
  return With(Kind::Goodbye);
}

Bytes WelcomeFrame(const std::string& id, std::uint8_t seat, std::span<const std::uint8_t> info) {
  Bytes out = With(Kind::Welcome);
  PutId(out, id);
  out.push_back(seat);
  out.insert(out.end(), info.begin(), info.end());
  return out;
}

Bytes JoinedFrame(const std::string& id) {
  Bytes out = With(Kind::Joined);
  PutId(out, id);
  return out;
}

Bytes LeftFrame(const std::string& id, LeftReason reason) {
  Bytes out = With(Kind::Left);
  PutId(out, id);
  out.push_back(static_cast<std::uint8_t>(reason));
  return out;
}

Bytes RelayedFrame(const std::string& id, std::span<const std::uint8_t> message) {
  Bytes out = With(Kind::Relayed);
  PutId(out, id);
  out.insert(out.end(), message.begin(), message.end());
  return out;
}

Bytes InfoFrame(std::span<const std::uint8_t> info) {
  return With(Kind::Info, info);
}

Bytes LeavingFrame(const std::string& id) {
  Bytes out = With(Kind::Leaving);
  PutId(out, id);
  return out;
}

Bytes ClosingFrame() {
  return With(Kind::Closing);
}

Bytes FullFrame() {
  return With(Kind::Full);
}

}  // namespace engine::net::wire
