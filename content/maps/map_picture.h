#pragma once
// The picture of a career map that the main menu's map carousel shows: a top-down plan in
// the style of a transit poster, drawn from the map's own layout. Ground in the map's
// character, water, building plots in the map's palette, roads at their true width with
// light pavement edges, railways, and the map's routes in amber over the roads (route 0
// boldest, with its stops), inside a thin frame. Written as "UI/Maps/map<N>.png".
#include <cstdint>
#include <string>
#include <vector>

#include "content/city/map_data.h"
#include "content/media/image.h"

namespace content::maps {

inline constexpr int kMapPictureWidth = 640;
inline constexpr int kMapPictureHeight = 360;
// The menus' accent colour, which route 0 is drawn in.
inline constexpr media::Rgba kRouteAmber{0.95f, 0.7f, 0.12f, 1.0f};

// "UI/Maps/map" + number.
std::string MapPicturePath(int number);
// One path per career map, 0..12.
std::vector<std::string> MapPicturePaths();

// Where world positions land in the picture: the map's bounds fitted in with a margin,
// aspect kept, +z up and +x to the right (seen from above).
struct PictureView {
  float scale = 1;  // picture pixels per metre
  float centre_x = 0, centre_z = 0;
  float width = kMapPictureWidth, height = kMapPictureHeight;

  engine::Vec2 ToPixel(const city::Vec3& p) const;
};
PictureView MapPictureView(const city::MapData& map);

media::Image DrawMapPicture(const city::MapData& map);
// The PNG bytes of the picture (empty if encoding failed).
std::vector<std::uint8_t> MapPicturePng(const city::MapData& map);

}  // namespace content::maps
