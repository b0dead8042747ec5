#include "content/generate_tree.h"

#include "content/buses/buses_writer.h"
#include "content/default_settings.h"
#include "content/maps/maps.h"
#include "content/media/media.h"
#include "content/pieces/pieces_writer.h"
#include "content/police/police_writer.h"
#include "content/posters/posters.h"
#include "content/scenes.h"
#include "content/scenes/main_menu_scene.h"
#include "content/stops/stops_writer.h"
#include "content/traffic/traffic_writer.h"

namespace content {

void GenerateTree(ContentWriter& out, std::uint64_t seed) {
  WriteScenes(out, seed);
  WriteDefaultSettings(out, seed);
  for (const auto& files : {media::GenerateSounds(seed), media::GenerateTextures(seed)})
    for (const auto& f : files) out.WriteBinary(f.path, f.extension, f.bytes);
  WritePieces(out, seed);
  WriteStops(out, seed);
  WriteBuses(out, seed);
  WriteTraffic(out);
  WritePoliceCars(out, seed);
  posters::WritePosters(out, seed);
  // The menu lists the maps' routes, so it is written once the maps are.
  scenes::WriteMainMenuScene(out, WriteMaps(out, seed));
}

}  // namespace content
