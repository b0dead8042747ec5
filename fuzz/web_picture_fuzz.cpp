// libFuzzer entry: the promotion picture as it comes from the network, checked for being a
// whole PNG or JPEG of a sensible size before it is decoded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/services/web_picture.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The promotion's own limits, with a smaller side so that one run decodes no huge picture.
  const engine::PictureLimits limits{2 << 20, 512, 512};
  std::string why;
  (void)engine::DecodeWebPicture(fuzz::Text(data, size), limits, why);
  return 0;
}
