#pragma once
// The house advert network's posters ("Posters/<kind>_<n>", see
// engine/services/house_posters.h): each shows one of Kerbside's maps, as the menu's plan of
// it, with one of the fleet's buses drawn from the side and a line of text, laid out for the
// banner, the medium rectangle and the full-screen advert.
#include <cstdint>
#include <string>
#include <vector>

#include "content/city/map_data.h"
#include "content/content_writer.h"
#include "content/media/image.h"
#include "content/posters/poster_text.h"
#include "engine/services/house_posters.h"

namespace content::posters {

// What poster n tells: a map, a bus and the line.
struct PosterStory {
  int map;
  int bus;
  const char* line;
};
const PosterStory& StoryOf(int n);

// The typeface of the posters' lines.
inline constexpr const char* kPosterFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Poster n of a kind, at its size, from the story's map (its layout).
media::Image DrawPoster(engine::HousePosterKind kind, int n, const city::MapData& map,
                        PosterType& type);

// Writes every poster; a typeface that cannot be read is reported through the writer.
void WritePosters(ContentWriter& out, std::uint64_t seed);
// Every poster's resource path, with its size.
struct PosterFile {
  std::string path;
  engine::HousePosterSize size;
};
std::vector<PosterFile> PosterFiles();

}  // namespace content::posters
