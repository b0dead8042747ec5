#pragma once
// How a host tells a guest that floods it from one that is merely busy: a bucket that fills
// at `rate` a second up to twice that, and that each message (or byte) takes from. A guest
// whose bucket runs dry has sent more than the rate allows over a burst of two seconds.
#include <algorithm>

namespace engine::net {

class FloodGuard {
 public:
  explicit FloodGuard(double rate) : rate_(rate), level_(2 * rate) {}

  // Takes `amount` at time `now` (seconds, rising); false once the bucket is empty.
  bool Take(double amount, double now) {
    if (started_) level_ = std::min(2 * rate_, level_ + (now - last_) * rate_);
    started_ = true;
    last_ = now;
    level_ -= amount;
    return level_ >= 0;
  }

 private:
  double rate_;
  double level_;
  double last_ = 0;
  bool started_ = false;
};

}  // namespace engine::net
