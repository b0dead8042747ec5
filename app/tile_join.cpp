#include "app/tile_join.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

// Column and row of a tile's file name, or nothing for any other file.
std::optional<std::pair<int, int>> TileOf(const std::string& name) {
  constexpr std::string_view kHead = "screenshot_", kTail = ".png";
  std::string_view s(name);
  if (!s.starts_with(kHead) || !s.ends_with(kTail)) return std::nullopt;
  s = s.substr(kHead.size(), s.size() - kHead.size() - kTail.size());
  const size_t cut = s.find('_');
  if (cut == std::string_view::npos) return std::nullopt;
  int c = -1, r = -1;
  const auto a = std::from_chars(s.data(), s.data() + cut, c);
  const auto b = std::from_chars(s.data() + cut + 1, s.data() + s.size(), r);
  if (a.ec != std::errc() || a.ptr != s.data() + cut || b.ec != std::errc() ||
      b.ptr != s.data() + s.size() || c < 0 || r < 0)
    return std::nullopt;
  return std::pair{c, r};
}

}  // namespace

std::shared_ptr<engine::Texture> JoinTiles(const std::string& folder, std::optional<int> scale,
                                           std::string& why) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    why = "'" + folder + "' is not a folder";
    return nullptr;
  }
  int n = scale.value_or(0);
  if (!scale) {
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (const auto tile = TileOf(entry.path().filename().string()))
        n = std::max({n, tile->first + 1, tile->second + 1});
    if (n == 0) {
      why = "no screenshot_C_R.png tiles in '" + folder + "'";
      return nullptr;
    }
  }
  int tw = 0, th = 0;
  std::vector<std::uint8_t> out;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const fs::path file =
          fs::path(folder) / ("screenshot_" + std::to_string(c) + "_" + std::to_string(r) + ".png");
      int w = 0, h = 0, channels = 0;
      stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
      if (!pixels) {
        why = file.string() + ": " +
              (fs::exists(file, ec)
                   ? std::string("not a readable PNG (") + stbi_failure_reason() + ")"
                   : std::string("missing; the grid is ") + std::to_string(n) + " x " +
                         std::to_string(n));
        return nullptr;
      }
      if (out.empty()) {
        tw = w;
        th = h;
        out.resize(static_cast<size_t>(tw) * n * th * n * 4);
      }
      if (w != tw || h != th) {
        stbi_image_free(pixels);
        why = file.string() + ": " + std::to_string(w) + " x " + std::to_string(h) +
              " pixels, the first tile has " + std::to_string(tw) + " x " + std::to_string(th);
        return nullptr;
      }
      // Row 0 is the bottom of the picture, and the picture's rows run from the top.
      const size_t stride = static_cast<size_t>(tw) * n * 4;
      for (int y = 0; y < th; ++y) {
        const size_t at =
            (static_cast<size_t>(n - 1 - r) * th + y) * stride + static_cast<size_t>(c) * tw * 4;
        std::memcpy(&out[at], pixels + static_cast<size_t>(y) * tw * 4,
                    static_cast<size_t>(tw) * 4);
      }
      stbi_image_free(pixels);
    }
  return std::make_shared<engine::Texture>(tw * n, th * n, std::move(out));
}

}  // namespace app
