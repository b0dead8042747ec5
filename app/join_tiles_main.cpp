// kerbside-join-tiles: joins the tiles of a tiled capture into one picture.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "app/tile_join.h"
#include "engine/render/png_file.h"

int main(int argc, char** argv) {
  CLI::App cli{
      "Joins the tiles screenshot_C_R.png of a tiled capture (F10 or "
      "kerbside --screenshot-tiles N) into one PNG"};
  std::string folder, out;
  std::optional<int> scale;
  cli.add_option("DIR", folder, "the folder of the tiles (the game's data folder)")->required();
  cli.add_option("OUT", out, "the PNG to write")->required();
  cli.add_option("--scale", scale,
                 "tiles per side (default: the grid the tiles in DIR span); tiles of an older, "
                 "larger capture in DIR are left out")
      ->check(CLI::Range(1, 100));
  CLI11_PARSE(cli, argc, argv);

  std::string why;
  const auto picture = app::JoinTiles(folder, scale, why);
  if (!picture) {
    std::fprintf(stderr, "kerbside-join-tiles: %s\n", why.c_str());
    return 1;
  }
  if (!engine::WritePngFile(*picture, out, why)) {
    std::fprintf(stderr, "kerbside-join-tiles: %s\n", why.c_str());
    return 1;
  }
  std::printf("%s: %d x %d\n", out.c_str(), picture->width(), picture->height());
  return 0;
}
