// libFuzzer entry: the remote configuration's kept values (remote_config.json in the data
// folder, which a player can edit), read at start; a damaged file is set aside and the
// defaults used. The next fetch and the values are then asked for as the game asks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/services/http_remote_config.h"
#include "engine/services/main_thread_queue.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = fuzz::WriteScratch("remote_config.json", fuzz::Text(data, size));
  engine::MainThreadQueue queue;
  {
    engine::ScriptedRemoteConfig config(queue, file);
    config.holdFetches = true;
    config.FetchAsync(std::chrono::hours(12));
    config.ActivateAsync();
    queue.Deliver(0);
    (void)config.GetValue("bonusXp").LongValue();
    (void)engine::FormatUtc(config.Info().throttledEndTime);
    (void)engine::FormatUtc(config.Info().fetchTime);
  }
  // What setting aside left behind goes, so that every run starts from the same folder.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(fuzz::ScratchFolder(), ec))
    std::filesystem::remove(e.path(), ec);
  return 0;
}
