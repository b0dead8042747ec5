// libFuzzer entry: a mesh file of the asset tree ("<path>.mesh", JSON) as the renderer reads
// it; any text gives a checked mesh or the reason it is refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/mesh_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string why;
  const auto mesh = engine::MeshFromText(fuzz::Text(data, size), why);
  if (mesh) (void)engine::MeshToJson(*mesh).dump();
  return 0;
}
