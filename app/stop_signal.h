#pragma once
// Ctrl+C and SIGTERM as a request to end the run well (a room server has no window to close):
// while one of these lives the two signals are held back from the process and asked for by
// polling, so no handler and no shared flag are needed.
#include <csignal>

namespace app {

class StopSignal {
 public:
  StopSignal();
  ~StopSignal();
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  // True once either signal has arrived (and from then on).
  bool Requested();

 private:
  sigset_t set_{};
  sigset_t previous_{};
  bool requested_ = false;
};

}  // namespace app
