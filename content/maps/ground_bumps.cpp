#include "content/maps/ground_bumps.h"

#include <cmath>
#include <vector>

#include "content/media/image.h"
#include "content/media/noise.h"
#include "content/media/png_writer.h"

namespace content::maps {
namespace {

constexpr int kSize = 128;

// A height field that repeats across the tile, turned into normals (x, y in the texture's
// u and v, z out of the surface) packed as colours.
media::Image BumpTexture(std::uint64_t seed, int period, double strength) {
  std::vector<double> h(static_cast<size_t>(kSize * kSize));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double u = (x + 0.5) / kSize, v = (y + 0.5) / kSize;
      h[static_cast<size_t>(y * kSize + x)] =
          media::TileFbm(u, v, period, period, 4, seed) + 0.25 * media::Grain(seed + 7, x, y);
    }
  auto at = [&](int x, int y) {
    return h[static_cast<size_t>(((y + kSize) % kSize) * kSize + (x + kSize) % kSize)];
  };
  media::Image img(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Image rows run top down while v runs up: the v slope changes sign.
      const double du = (at(x + 1, y) - at(x - 1, y)) * strength;
      const double dv = -(at(x, y + 1) - at(x, y - 1)) * strength;
      const double len = std::sqrt(du * du + dv * dv + 1);
      img.at(x, y) = {static_cast<float>(0.5 - 0.5 * du / len),
                      static_cast<float>(0.5 - 0.5 * dv / len), static_cast<float>(0.5 + 0.5 / len),
                      1};
    }
  return img;
}

}  // namespace

void WriteGroundBumps(ContentWriter& out, std::uint64_t seed) {
  for (int i = 0; i < 2; ++i) {
    const std::vector<std::uint8_t> png = media::EncodePng(
        BumpTexture(seed + 0x6b75u + static_cast<std::uint64_t>(i), i == 0 ? 8 : 6, 3.0));
    if (png.empty())
      out.AddError(std::string("maps: cannot encode ") + kGrassBumps[i]);
    else
      out.WriteBinary(kGrassBumps[i], ".png", png);
  }
}

}  // namespace content::maps
