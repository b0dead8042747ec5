#include "app/stop_signal.h"

#include <pthread.h>

#include <ctime>

namespace app {

StopSignal::StopSignal() {
  sigemptyset(&set_);
  sigaddset(&set_, SIGINT);
  sigaddset(&set_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set_, &previous_);
}

StopSignal::~StopSignal() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool StopSignal::Requested() {
  if (requested_) return true;
  const timespec now{0, 0};
  requested_ = sigtimedwait(&set_, nullptr, &now) > 0;
  return requested_;
}

}  // namespace app
