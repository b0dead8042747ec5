/*
 * Composes the house adverts from a crop of a city map's plan, a street with a bus on it and a
 * line of text. The writer checks the typeface first, then generates each story's map once and has
 * it drawn in every kind, each with its own layout. A layout paints in picture pixels on a
 * supersampled canvas, shrinks the result and draws the text last on the finished picture. The
 * file list walks the same two loops as the writer, so the two must stay in step.
 */
#include "content/posters/posters.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/buses/bus_catalog.h"
#include "content/city/city.h"
#include "content/maps/map_picture.h"
#include "content/maps/plan_canvas.h"
#include "content/media/png_writer.h"
#include "content/posters/bus_side_view.h"

namespace content::posters {
namespace {

using engine::HousePosterKind;
using media::Hex;
using media::Rgba;

constexpr int kSupersample = 2;
// One entry per poster: map number, bus number and line, in the order of PosterStory.
constexpr std::array<PosterStory, engine::kHousePosters> kStories = {{
    {1, 0, "Drive the old town"},
    {5, 7, "Top deck by the sea"},
    {12, 5, "Take the night line"},
}};
constexpr Rgba kShade{0.04f, 0.06f, 0.09f, 0.82f};  // the menus' dark panels
constexpr Rgba kAsphalt{0.29f, 0.3f, 0.33f, 1};
constexpr Rgba kKerb{0.78f, 0.76f, 0.71f, 1};
constexpr Rgba kMarking{0.95f, 0.95f, 0.92f, 1};
constexpr Rgba kText{1, 1, 1, 1};

// The part [x0, x0 + w) × [y0, y0 + h) of a picture, resampled to width × height (bilinear).
media::Image Resample(const media::Image& from, float x0, float y0, float w, float h, int width,
                      int height) {
  media::Image out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The half pixels line up pixel centres, so a crop at its own size comes out unchanged; the
      // clamp repeats the border instead of reading outside the picture.
      const float fx = std::clamp(x0 + (x + 0.5f) * w / width - 0.5f, 0.0f, from.width() - 1.0f);
      const float fy = std::clamp(y0 + (y + 0.5f) * h / height - 0.5f, 0.0f, from.height() - 1.0f);
      // Stopping at width - 2 keeps ix + 1 inside: on the last column fx is width - 1, so ix is
      // width - 2 and tx is 1. The source must be at least 2 × 2.
      const int ix = std::min(static_cast<int>(fx), from.width() - 2);
      const int iy = std::min(static_cast<int>(fy), from.height() - 2);
      const float tx = fx - ix, ty = fy - iy;
      const Rgba top = media::Lerp(from.at(ix, iy), from.at(ix + 1, iy), tx);
      const Rgba bottom = media::Lerp(from.at(ix, iy + 1), from.at(ix + 1, iy + 1), tx);
      out.at(x, y) = media::Lerp(top, bottom, ty);
    }
  return out;
}

// The middle of the map's plan with the aspect of width × height, at that size; zoom > 1
// shows less of it, larger.
media::Image PlanPart(const media::Image& plan, int width, int height, float zoom = 1) {
  // Cuts the longer side down to the wanted aspect. A 1000 × 1000 plan for a 2:1 picture keeps its
  // full width and the middle 500 rows, starting at row 250.
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  float w = plan.width() / zoom, h = plan.height() / zoom;
  if (w / h > aspect)
    w = h * aspect;
  else
    h = w / aspect;
  return Resample(plan, (plan.width() - w) / 2, (plan.height() - h) / 2, w, h, width, height);
}

// Copies a picture onto the canvas' surface at (x, y) picture pixels.
void Place(maps::PlanCanvas& canvas, const media::Image& picture, int x, int y) {
  media::Image& surface = canvas.surface();
  const int s = canvas.supersample();
  // Each picture pixel becomes a block of s × s surface pixels that replaces what was there; parts
  // off the surface are skipped.
  for (int py = 0; py < picture.height() * s; ++py)
    for (int px = 0; px < picture.width() * s; ++px) {
      const int sx = x * s + px, sy = y * s + py;
      if (sx < 0 || sy < 0 || sx >= surface.width() || sy >= surface.height()) continue;
      surface.at(sx, sy) = picture.at(px / s, py / s);
    }
}

// A rectangle in picture pixels.
void Fill(maps::PlanCanvas& canvas, float x0, float y0, float x1, float y1, const Rgba& c,
          float radius = 0) {
  const float s = static_cast<float>(canvas.supersample());
  maps::CoverageMask m = canvas.NewMask();
  m.Box({(x0 + x1) / 2 * s, (y0 + y1) / 2 * s}, {1, 0}, (x1 - x0) / 2 * s, (y1 - y0) / 2 * s,
        radius * s);
  canvas.Paint(m, c);
}

// A strip of street from x0 to x1 whose kerb-side lane the bus stands on at y.
void Street(maps::PlanCanvas& canvas, float x0, float x1, float y, float lane) {
  // With a lane of 120 and the wheels at 760, the kerb runs from 718 to 736 and the asphalt from
  // 736 to 856, so the bus stands a little way into the lane.
  Fill(canvas, x0, y - lane * 0.35f, x1, y - lane * 0.2f, kKerb);
  Fill(canvas, x0, y - lane * 0.2f, x1, y + lane * 0.8f, kAsphalt);
  const float dash = lane * 1.2f;
  for (float x = x0 + dash * 0.3f; x < x1; x += dash * 2)
    Fill(canvas, x, y + lane * 0.55f, std::min(x + dash, x1), y + lane * 0.62f, kMarking);
}

// The bus on the canvas: its rear at x, its wheels at y, fitting length × height pixels.
float BusScale(const buses::BusSpec& bus, float length, float height) {
  // The smaller scale wins, so both limits hold. A bus 12 m long and 3 m high in 620 × 330 pixels
  // gets min(51.7, 100) = 51.7 pixels to the metre; the extra 0.3 m is headroom.
  return std::min(length / SideLength(bus), height / (bus.height + 0.3f));
}
void Bus(maps::PlanCanvas& canvas, const buses::BusSpec& bus, float x, float y, float scale) {
  // DrawBusSide works in surface pixels, so position and scale are both multiplied up from picture
  // pixels.
  const float s = static_cast<float>(canvas.supersample());
  DrawBusSide(canvas, bus, x * s, y * s, scale * s);
}

media::Image FullScreen(const PosterStory& story, const media::Image& plan, PosterType& type) {
  const auto [w, h] = engine::HousePosterSizeOf(HousePosterKind::FullScreen);
  maps::PlanCanvas canvas(w, h, kSupersample, Hex(0x20242b));
  Place(canvas, PlanPart(plan, w, h), 0, 0);
  Fill(canvas, 0, 0, w, 170, kShade);
  const buses::BusSpec& bus = buses::Bus(story.bus);
  const float scale = BusScale(bus, w * 0.62f, 330);
  const float length = SideLength(bus) * scale, road = 760;
  Street(canvas, 0, w, road, 120);
  Bus(canvas, bus, (w - length) / 2, road, scale);
  media::Image out = canvas.Downsample();
  // Text goes onto the shrunk picture because its glyphs are already smooth at final size. Its
  // middle is half of the 170-pixel band, and 60 pixels stay free on either side.
  type.Draw(out, story.line, w / 2.0f, 85, type.Fit(story.line, 84, w - 120.0f), kText, true);
  return out;
}

media::Image Rectangle(const PosterStory& story, const media::Image& plan, PosterType& type) {
  const auto [w, h] = engine::HousePosterSizeOf(HousePosterKind::Rectangle);
  maps::PlanCanvas canvas(w, h, kSupersample, Hex(0x20242b));
  Place(canvas, PlanPart(plan, w, h), 0, 0);
  const float band = 100;
  Fill(canvas, 0, h - band, w, h, kShade);
  const buses::BusSpec& bus = buses::Bus(story.bus);
  const float scale = BusScale(bus, w * 0.86f, 200);
  const float length = SideLength(bus) * scale, road = h - band - 40;
  Street(canvas, 0, w, road, 70);
  Bus(canvas, bus, (w - length) / 2, road, scale);
  media::Image out = canvas.Downsample();
  // The line is centred in the bottom band, with 24 pixels kept free on either side.
  type.Draw(out, story.line, w / 2.0f, h - band / 2, type.Fit(story.line, 54, w - 48.0f), kText,
            true);
  return out;
}

media::Image Banner(const PosterStory& story, const media::Image& plan, PosterType& type) {
  const auto [w, h] = engine::HousePosterSizeOf(HousePosterKind::Banner);
  const buses::BusSpec& bus = buses::Bus(story.bus);
  const Rgba back =
      media::Shade(Rgba{bus.livery.main.r, bus.livery.main.g, bus.livery.main.b, 1}, 0.32f);
  maps::PlanCanvas canvas(w, h, kSupersample, back);
  const int mapWidth = 250;
  // The zoom of 1.8 shows about 56 % of the crop's width and height, so that streets stay readable
  // in this small square of map.
  Place(canvas, PlanPart(plan, mapWidth, h, 1.8f), 0, 0);
  const float scale = BusScale(bus, 250, 118);
  const float road = h - 26;
  // From left to right: map to 250, street to 540, text from 550. The bus starts at 270 and is at
  // most 250 long, so it ends by 520, with 20 pixels of street left at both ends.
  Street(canvas, mapWidth, mapWidth + 290, road, 40);
  Bus(canvas, bus, mapWidth + 20, road, scale);
  media::Image out = canvas.Downsample();
  const float textX = mapWidth + 300;
  type.Draw(out, story.line, textX, h / 2.0f, type.Fit(story.line, 60, w - textX - 24), kText,
            false);
  return out;
}

}  // namespace

const PosterStory& StoryOf(int n) {
  // A number out of range gives the nearest poster (-1 gives the first), so at() has no cause to
  // throw.
  return kStories.at(static_cast<size_t>(std::clamp(n, 0, engine::kHousePosters - 1)));
}

media::Image DrawPoster(HousePosterKind kind, int n, const city::MapData& map, PosterType& type) {
  const media::Image plan = maps::DrawMapPicture(map);
  const PosterStory& story = StoryOf(n);
  switch (kind) {
    case HousePosterKind::Banner:
      return Banner(story, plan, type);
    case HousePosterKind::Rectangle:
      return Rectangle(story, plan, type);
    case HousePosterKind::FullScreen:
      return FullScreen(story, plan, type);
  }
  // Reached just for a value outside the enum, which gets the full-screen layout.
  return FullScreen(story, plan, type);
}

void WritePosters(ContentWriter& out, std::uint64_t seed) {
  PosterType type(kPosterFont);
  // Tested before any map is generated, because without a font the posters would come out with no
  // text and no error.
  if (std::string why; !type.ok(why)) {
    out.AddError("posters: the typeface cannot be read (" + why + ")");
    return;
  }
  for (int n = 0; n < engine::kHousePosters; ++n) {
    const city::MapData map = city::GenerateMap(StoryOf(n).map, seed);
    for (int k = 0; k < engine::kHousePosterKinds; ++k) {
      const auto kind = static_cast<HousePosterKind>(k);
      const std::vector<std::uint8_t> png = media::EncodePng(DrawPoster(kind, n, map, type));
      // A picture that fails to encode is reported and the loop goes on, so one failure does not
      // cost the other posters.
      if (png.empty())
        out.AddError(engine::HousePosterPath(kind, n) + ": the picture could not be encoded");
      else
        out.WriteBinary(engine::HousePosterPath(kind, n), ".png", png);
    }
  }
}

std::vector<PosterFile> PosterFiles() {
  std::vector<PosterFile> files;
  for (int n = 0; n < engine::kHousePosters; ++n)
    for (int k = 0; k < engine::kHousePosterKinds; ++k) {
      const auto kind = static_cast<HousePosterKind>(k);
      files.push_back({engine::HousePosterPath(kind, n), engine::HousePosterSizeOf(kind)});
    }
  return files;
}

}  // namespace content::posters
