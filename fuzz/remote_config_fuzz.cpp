// libFuzzer entry: a fetched remote-configuration document, through the whole fetch: the game's
// defaults registered, the document taken (or refused), activated and read back the ways the
// game and the service read values.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/services/http_remote_config.h"
#include "engine/services/main_thread_queue.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string document(fuzz::Text(data, size));
  engine::MainThreadQueue queue;
  engine::ScriptedRemoteConfig config(queue);
  const std::map<std::string, engine::ConfigDefault> defaults = {
      {"bonusXp", std::int64_t{2}}, {"playTimeRate", std::int64_t{4}}, {"rate", 0.5}, {"on", false},
      {"name", std::string("x")},
  };
  config.SetDefaultsAsync(defaults);
  config.nextOutcome.kind = engine::FetchOutcome::Kind::Success;
  config.nextOutcome.document = document;
  config.FetchAndActivateAsync();
  for (int i = 0; i < 4; ++i) queue.Deliver(i);
  for (const auto& [key, _] : defaults) {
    const engine::ConfigValue v = config.GetValue(key);
    (void)v.LongValue();
    (void)v.DoubleValue();
    (void)v.BooleanValue();
    (void)v.StringValue();
  }
  std::string why;
  std::vector<std::string> problems;
  if (const auto values = config.ValidateDocument(document, why, problems)) {
    for (const auto& [key, _] : *values) (void)config.GetValue(key).StringValue();
  }
  return 0;
}
