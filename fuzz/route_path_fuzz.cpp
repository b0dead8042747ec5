// libFuzzer entry: a route's road ("RoutePaths/<map>/<route>", JSON text) as the guidance
// and the demo driver read it; any text gives a path or an error naming what is wrong.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/guidance/route_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto path =
      game::ParseRoutePath(std::string(fuzz::Text(data, size)), "RoutePaths/fuzz", error);
  if (path) (void)path->length();
  return 0;
}
