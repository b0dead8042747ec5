// libFuzzer entry: the services' settings file (settings.json), read and then described for
// the start-up log as the game does; any text gives settings and a list of problems.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/settings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> problems;
  const engine::ServiceSettings s =
      engine::ParseServiceSettings(fuzz::Text(data, size), "settings.json", problems);
  (void)engine::DescribeServiceSettings(s);
  (void)engine::UrlForLog(s.remoteConfigUrl);
  (void)engine::UrlForLog(s.promotion.textUrl);
  return 0;
}
