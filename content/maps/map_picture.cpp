#include "content/maps/map_picture.h"

#include <algorithm>
#include <cmath>

#include "content/maps/plan_canvas.h"
#include "content/media/png_writer.h"

namespace content::maps {
namespace {

using media::Hex;
using media::Lerp;
using media::Rgba;
using media::Shade;

constexpr int kSupersample = 2;
constexpr float kMargin = 12.0f;  // picture pixels between the map's bounds and the frame
constexpr float kContour = 4.0f;  // metres between contour lines on hilly ground

// The colours of one map's picture.
struct Look {
  Rgba ground, pavement, asphalt, water, shore;
  float plot_lift = 0.15f;  // building colours mixed this far towards white
  float plot_dim = 1.0f;    // and then scaled by this
  Rgba shadow{0, 0, 0, 0.22f};
  Rgba rail{Hex(0x55524e)};
  Rgba rail_dash{Hex(0xf4f1ea)};
};

Look Daylight(Rgba ground) {
  return {ground, Hex(0xe9e4d8), Hex(0x4b4e54), Hex(0x6fa8d8), Hex(0x4e84b5)};
}

// The ground of each career map follows its character: lawns for the suburbs and the
// campus, stone and paving for the old centres, concrete for industry and the airport,
// sand along the waterfront, and the night-life centre by night.
Look LookOf(int number) {
  const Look grass = Daylight(Hex(0x8dba66));
  const Look garden = Daylight(Hex(0x7fb55c));
  const Look paving = Daylight(Hex(0xc9c2b4));
  const Look stone = Daylight(Hex(0xd2c3a3));
  const Look concrete = Daylight(Hex(0xb3b2ad));
  const Look sand = Daylight(Hex(0xe0cf9f));
  Look night{Hex(0x232a38), Hex(0x5d6577), Hex(0x30343d), Hex(0x1f3a5e), Hex(0x16294a)};
  night.plot_lift = 0.0f;
  night.plot_dim = 0.62f;
  night.shadow = {0, 0, 0, 0.35f};
  night.rail = Hex(0x1a1d24);
  night.rail_dash = Hex(0x9aa0ad);
  // By number: downtown, old town, garden suburb, industrial district, ring road,
  // waterfront, hillside, campus, market quarter, new town, interchange, airport link,
  // night-life centre.
  const Look looks[city::kMapCount] = {paving, stone, garden, concrete, grass,    sand, grass,
                                       garden, stone, grass,  grass,    concrete, night};
  return number >= 0 && number < city::kMapCount ? looks[number] : grass;
}

Rgba FromColor(const engine::Color& c) {
  return {c.r, c.g, c.b, 1.0f};
}

// Draws in surface pixels: world positions through the view, scaled by the supersampling.
struct Pen {
  PictureView view;
  float ss = 1;
  float PerMetre() const { return view.scale * ss; }
  Vec2 At(const city::Vec3& p) const { return view.ToPixel(p) * ss; }
  std::vector<Vec2> Line(const city::Polyline& line) const {
    std::vector<Vec2> out;
    out.reserve(line.size());
    for (const city::Vec3& p : line) out.push_back(At(p));
    return out;
  }
  // World yaw (degrees, 0 along +z, 90 along +x) as a picture direction (y down).
  static Vec2 Dir(float yaw) {
    const float r = glm::radians(yaw);
    return {std::sin(r), -std::cos(r)};
  }
};

// The ground, with hillshade where the terrain is not flat (light from the north-west).
void PaintGround(PlanCanvas& canvas, const city::MapData& map, const Pen& pen, const Look& look) {
  media::Image& img = canvas.surface();
  const city::Terrain& t = map.terrain;
  const float low = t.heights.empty() ? 0.0f : t.MinHeight();
  const bool hilly = !t.heights.empty() && t.MaxHeight() - low > 1.0f;
  const float metres = 1.0f / pen.PerMetre();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      Rgba c = look.ground;
      if (hilly) {
        const float wx = pen.view.centre_x + ((x + 0.5f) / pen.ss - pen.view.width / 2) * metres;
        const float wz = pen.view.centre_z - ((y + 0.5f) / pen.ss - pen.view.height / 2) * metres;
        const float h = t.cell;
        const float dx = (t.HeightAt(wx + h, wz) - t.HeightAt(wx - h, wz)) / (2 * h);
        const float dz = (t.HeightAt(wx, wz + h) - t.HeightAt(wx, wz - h)) / (2 * h);
        // Slopes that face the light (up the picture and to the left) brighten.
        const float lit = std::clamp((dx - dz) * 2.2f, -0.25f, 0.25f);
        c = Shade(c, 1.0f + lit);
        // Faint contour lines, as on a hiking map: the distance to the nearest contour in
        // pixels is its height difference over the height change per pixel.
        const float rise = std::hypot(dx, dz) * metres;
        if (rise > 1e-4f) {
          const float f = std::fmod(t.HeightAt(wx, wz) - low + kContour * 0.5f, kContour);
          const float px = std::min(f, kContour - f) / rise;
          c = Lerp(c, Shade(look.ground, 0.8f), 0.5f * std::clamp(0.75f - px, 0.0f, 1.0f));
        }
        c.a = 1;
      }
      img.at(x, y) = c;
    }
}

void PaintWater(PlanCanvas& canvas, CoverageMask& mask, const city::MapData& map, const Pen& pen,
                const Look& look) {
  if (map.water.empty()) return;
  const float quay = std::max(1.5f, 2.0f * pen.PerMetre());
  for (const bool inner : {false, true}) {
    mask.Clear();
    for (const city::WaterArea& w : map.water) {
      const Vec2 a = pen.At(w.min), b = pen.At(w.max);
      const Vec2 half = glm::abs(b - a) * 0.5f - (inner ? quay : 0.0f);
      if (half.x > 0 && half.y > 0) mask.Box((a + b) * 0.5f, {1, 0}, half.x, half.y, 0);
    }
    canvas.Paint(mask, inner ? look.water : look.shore);
  }
  // Deeper towards the middle: nested insets, each a little darker.
  for (int k = 1; k <= 4; ++k) {
    mask.Clear();
    for (const city::WaterArea& w : map.water) {
      const Vec2 a = pen.At(w.min), b = pen.At(w.max);
      const Vec2 half = glm::abs(b - a) * 0.5f - (quay + 5.0f * pen.ss * k);
      if (half.x > 0 && half.y > 0)
        mask.Box((a + b) * 0.5f, {1, 0}, half.x, half.y, 4.0f * pen.ss * k);
    }
    canvas.Paint(mask, {look.shore.r, look.shore.g, look.shore.b, 0.1f});
  }
}

// A band along an edge between two lateral offsets (positive to the right of a -> b), at
// least `min_half` pixels either side of its middle.
void Band(CoverageMask& mask, const Pen& pen, const city::RoadEdge& e, float left, float right,
          float min_half) {
  const float middle = (left + right) * 0.5f;
  const float half = std::max((right - left) * 0.5f * pen.PerMetre(), min_half);
  mask.Polyline(pen.Line(middle == 0 ? e.centre : city::Offset(e.centre, middle)), half);
}

void PaintRoads(PlanCanvas& canvas, CoverageMask& mask, const city::MapData& map, const Pen& pen,
                const Look& look) {
  const float edge_px = 0.9f * pen.ss;  // the light edge never vanishes, even on a verge
  mask.Clear();
  for (const city::RoadEdge& e : map.roads.edges()) {
    const float kl = e.KerbLeft(true), kr = e.KerbRight(true);
    const float pl = std::max(e.PavementLeft(true), edge_px / pen.PerMetre());
    const float pr = std::max(e.PavementRight(true), edge_px / pen.PerMetre());
    Band(mask, pen, e, kl - pl, kr + pr, pen.ss * 1.6f);
  }
  canvas.Paint(mask, look.pavement);
  mask.Clear();
  for (const city::RoadEdge& e : map.roads.edges())
    Band(mask, pen, e, e.KerbLeft(true), e.KerbRight(true), pen.ss * 0.8f);
  // The paved areas of the junctions, kerb corner to kerb corner.
  for (const city::RoadNode& n : map.roads.nodes())
    if (n.outline.size() >= 3) mask.Polygon(pen.Line(n.outline));
  canvas.Paint(mask, look.asphalt);
}

void PaintBuildings(PlanCanvas& canvas, CoverageMask& mask, const city::MapData& map,
                    const Pen& pen, const Look& look) {
  const float m = pen.PerMetre();
  // Soft shadows first, cast to the lower right, longer for taller buildings.
  mask.Clear();
  for (const city::Plot& plot : map.plots) {
    const Vec2 drop = Vec2{1.0f, 0.8f} * std::min(0.9f + 0.35f * plot.storeys, 4.0f) * m;
    mask.Box(pen.At(plot.centre) + drop, Pen::Dir(plot.yaw + 90), plot.width * 0.5f * m,
             plot.depth * 0.5f * m, 1.5f * m);
  }
  for (const city::Placement& p : map.placements) {
    const city::PieceInfo* info = city::FindPiece(p.piece);
    if (!info || info->kind != city::PieceKind::Landmark) continue;
    mask.Box(pen.At(p.pos) + Vec2{2.5f, 2.0f} * m, Pen::Dir(p.yaw + 90),
             info->size.x * p.scale.x * 0.5f * m, info->size.z * p.scale.z * 0.5f * m, 1.5f * m);
  }
  canvas.Paint(mask, look.shadow);
  // Then each block in its own colour.
  const auto block = [&](const Vec2 centre, float yaw, float w, float d, const Rgba& colour) {
    mask.Clear();
    mask.Box(centre, Pen::Dir(yaw + 90), w * 0.5f * m, d * 0.5f * m, 1.2f * m);
    Rgba c = Shade(Lerp(colour, Hex(0xffffff), look.plot_lift), look.plot_dim);
    c.a = 1;
    canvas.Paint(mask, c);
  };
  for (const city::Plot& plot : map.plots) {
    const city::PieceInfo* info =
        plot.placement >= 0 && plot.placement < static_cast<int>(map.placements.size())
            ? city::FindPiece(map.placements[plot.placement].piece)
            : nullptr;
    block(pen.At(plot.centre), plot.yaw, plot.width, plot.depth,
          info ? FromColor(info->colour) : Hex(0xd9cbb4));
  }
  for (const city::Placement& p : map.placements) {
    const city::PieceInfo* info = city::FindPiece(p.piece);
    if (!info || info->kind != city::PieceKind::Landmark) continue;
    block(pen.At(p.pos), p.yaw, info->size.x * p.scale.x, info->size.z * p.scale.z,
          FromColor(info->colour));
  }
}

void PaintTrees(PlanCanvas& canvas, CoverageMask& mask, const city::MapData& map, const Pen& pen,
                const Look& look) {
  const float m = pen.PerMetre();
  mask.Clear();
  bool any = false;
  for (const city::Placement& p : map.placements) {
    const city::PieceInfo* info = city::FindPiece(p.piece);
    if (!info || info->kind != city::PieceKind::Tree || p.piece == "hedge") continue;
    mask.Disc(pen.At(p.pos), std::max(info->size.x * p.scale.x * 0.5f * m, 0.9f * pen.ss));
    any = true;
  }
  if (!any) return;
  // One canopy colour per look, so the dots read as greenery and not as clutter.
  Rgba canopy = Shade(Lerp(look.ground, Hex(0x2f6b2a), 0.6f), look.plot_dim);
  canopy.a = 0.85f;
  canvas.Paint(mask, canopy);
}

void PaintRailways(PlanCanvas& canvas, CoverageMask& mask, const city::MapData& map, const Pen& pen,
                   const Look& look) {
  if (map.railways.empty()) return;
  const float half = std::max(2.2f * pen.PerMetre(), 1.6f * pen.ss);
  mask.Clear();
  for (const city::Railway& r : map.railways) mask.Polyline(pen.Line(r.track), half);
  canvas.Paint(mask, look.rail);
  // White dashes along the middle, as rail lines are drawn on plans.
  mask.Clear();
  const float dash = 6.0f * pen.ss, gap = 5.0f * pen.ss;
  for (const city::Railway& r : map.railways) {
    const std::vector<Vec2> pts = pen.Line(r.track);
    float phase = 0;  // distance into the current dash + gap period
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec2 a = pts[i], b = pts[i + 1];
      const float len = glm::length(b - a);
      if (len <= 0) continue;
      float s = 0;
      while (s < len) {
        const float step = std::min(len - s, (phase < dash ? dash : dash + gap) - phase);
        if (phase < dash)
          mask.Capsule(a + (b - a) * (s / len), a + (b - a) * ((s + step) / len), 0.35f * half);
        s += step;
        phase = std::fmod(phase + step, dash + gap);
      }
    }
  }
  canvas.Paint(mask, look.rail_dash);
}

void PaintRoutes(PlanCanvas& canvas, CoverageMask& mask, const city::MapData& map, const Pen& pen) {
  const float ss = pen.ss;
  // The other routes under route 0, thinner and paler, drawn last first.
  for (size_t r = map.routes.size(); r-- > 1;) {
    mask.Clear();
    mask.Polyline(pen.Line(map.routes[r].path.points), 0.85f * ss);
    Rgba c = Lerp(kRouteAmber, Hex(0xfff3d6), 0.3f);
    c.a = 0.7f;
    canvas.Paint(mask, c);
  }
  if (map.routes.empty()) return;
  const city::RouteData& route = map.routes.front();
  const std::vector<Vec2> line = pen.Line(route.path.points);
  mask.Clear();
  mask.Polyline(line, 2.6f * ss);
  canvas.Paint(mask, {0.18f, 0.12f, 0.02f, 0.55f});  // a dark casing lifts it off the roads
  mask.Clear();
  mask.Polyline(line, 1.8f * ss);
  canvas.Paint(mask, kRouteAmber);
  // Stops as white dots ringed in dark, the terminus larger; the start as an amber dot.
  const auto dot = [&](Vec2 at, float radius, const Rgba& ring, const Rgba& fill) {
    mask.Clear();
    mask.Disc(at, radius * ss);
    canvas.Paint(mask, ring);
    mask.Clear();
    mask.Disc(at, (radius - 1.1f) * ss);
    canvas.Paint(mask, fill);
  };
  const Rgba dark = Hex(0x1e2228), white = Hex(0xffffff);
  dot(pen.At(route.spawn.pos), 4.0f, white, kRouteAmber);
  for (size_t i = 0; i < route.stops.size(); ++i) {
    const bool last = i + 1 == route.stops.size();
    dot(pen.At(route.stops[i].lane_pos), last ? 4.6f : 3.3f, dark, last ? kRouteAmber : white);
  }
}

// A thin dark rim with an amber line inside it, as the menu panels are edged.
void PaintFrame(media::Image& img) {
  const Rgba rim = Hex(0x15181e), accent{kRouteAmber.r, kRouteAmber.g, kRouteAmber.b, 0.9f};
  const int w = img.width(), h = img.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int d = std::min({x, y, w - 1 - x, h - 1 - y});
      if (d < 2)
        img.at(x, y) = rim;
      else if (d == 2)
        img.Blend(x, y, accent, 1.0f, false);
    }
}

}  // namespace

std::string MapPicturePath(int number) {
  return "UI/Maps/map" + std::to_string(number);
}

std::vector<std::string> MapPicturePaths() {
  std::vector<std::string> paths;
  for (int n = 0; n < city::kMapCount; ++n) paths.push_back(MapPicturePath(n));
  return paths;
}

engine::Vec2 PictureView::ToPixel(const city::Vec3& p) const {
  return {width * 0.5f + (p.x - centre_x) * scale, height * 0.5f - (p.z - centre_z) * scale};
}

PictureView MapPictureView(const city::MapData& map) {
  PictureView v;
  const city::Bounds& b = map.bounds;
  const float bw = std::max(b.max.x - b.min.x, 1.0f), bh = std::max(b.max.z - b.min.z, 1.0f);
  v.scale = std::min((v.width - 2 * kMargin) / bw, (v.height - 2 * kMargin) / bh);
  v.centre_x = (b.min.x + b.max.x) * 0.5f;
  v.centre_z = (b.min.z + b.max.z) * 0.5f;
  return v;
}

media::Image DrawMapPicture(const city::MapData& map) {
  const Look look = LookOf(map.number);
  PlanCanvas canvas(kMapPictureWidth, kMapPictureHeight, kSupersample, look.ground);
  const Pen pen{MapPictureView(map), static_cast<float>(kSupersample)};
  CoverageMask mask = canvas.NewMask();
  PaintGround(canvas, map, pen, look);
  PaintWater(canvas, mask, map, pen, look);
  PaintRoads(canvas, mask, map, pen, look);
  PaintBuildings(canvas, mask, map, pen, look);
  PaintTrees(canvas, mask, map, pen, look);
  PaintRailways(canvas, mask, map, pen, look);
  PaintRoutes(canvas, mask, map, pen);
  media::Image picture = canvas.Downsample();
  PaintFrame(picture);
  return picture;
}

std::vector<std::uint8_t> MapPicturePng(const city::MapData& map) {
  return media::EncodePng(DrawMapPicture(map));
}

}  // namespace content::maps
