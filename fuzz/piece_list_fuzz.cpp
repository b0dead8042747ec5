// libFuzzer entry: a map's piece list as the map loader reads it: split at the commas, and
// every name but the last looked up as "Prefabs/<name>" in an asset tree (an empty one here,
// so that what is tried is the lookup of hostile names, not the templates behind them).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/asset_database.h"
#include "fuzz/fuzz_support.h"
#include "game/gameplay/main_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::AssetDatabase db(fuzz::ScratchFolder());
  const auto names = game::MainLoader::SplitPieceList(fuzz::Text(data, size));
  for (size_t i = 0; i + 1 < names.size(); ++i)
    (void)db.Load<engine::ObjectTemplate>("Prefabs/" + names[i]);
  return 0;
}
