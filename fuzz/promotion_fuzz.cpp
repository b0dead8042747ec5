// libFuzzer entry: the cross-promotion text ("key,link") as the menu takes it from the
// network: split at the commas, the key checked against the profile's keys, the link checked
// before it may be opened.
#include <cstddef>
#include <cstdint>

#include "engine/core/component.h"
#include "fuzz/fuzz_support.h"
#include "game/frontend/future_ad.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto ad = engine::MakeComponent<game::FutureAd>();
  if (size > game::FutureAd::kMaxTextBytes) return 0;  // the download stops there
  (void)ad->TakeText(fuzz::Text(data, size));
  return 0;
}
