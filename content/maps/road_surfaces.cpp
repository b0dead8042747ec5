#include "content/maps/road_surfaces.h"

#include <algorithm>
#include <cmath>

#include "content/maps/map_materials.h"
#include "content/media/noise.h"

namespace content::maps {
namespace {

using city::Polyline;

constexpr Vec3 kUp{0, 1, 0};
constexpr float kKerbTop = city::kKerbHeight;
constexpr float kKerbStone = 0.25f;     // width of the kerb stone on the pavement edge
constexpr float kMarkingLift = 0.025f;  // paint above the asphalt
constexpr float kGroundDrop = 0.12f;    // the ground lies below the road surface
constexpr float kAsphaltTile = 6.0f;    // metres per texture repeat
constexpr float kPavementTile = 2.0f;
constexpr float kGroundMargin = 250.0f;  // metres of ground beyond the map on every side

Vec2 Planar(const Vec3& p, float tile) {
  return {p.x / tile, p.z / tile};
}
Vec3 Lift(const Vec3& p, float dy) {
  return {p.x, p.y + dy, p.z};
}
Vec3 Mid(const Vec3& a, const Vec3& b) {
  return (a + b) * 0.5f;
}

// A flat band between two polylines of equal length, facing up, planar textured.
void Band(MeshBatches& out, const std::string& material, const Polyline& a, const Polyline& b,
          float dy, float tile) {
  for (size_t i = 0; i + 1 < a.size() && i + 1 < b.size(); ++i) {
    const Vec3 p0 = Lift(a[i], dy), p1 = Lift(a[i + 1], dy), p2 = Lift(b[i + 1], dy),
               p3 = Lift(b[i], dy);
    out.At(material, Mid(p0, p2))
        .Quad(p0, p1, p2, p3, Planar(p0, tile), Planar(p1, tile), Planar(p2, tile),
              Planar(p3, tile), kUp);
  }
}

// An upright face along a polyline from y0 to y1 above it, facing to the side `side`
// (+1: right of the line's direction).
void Face(MeshBatches& out, const std::string& material, const Polyline& line, float y0, float y1,
          float side) {
  float s = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const float len = city::Dist2D(line[i], line[i + 1]);
    const Vec3 facing = city::RightOf(city::Dir2D(line[i], line[i + 1])) * side;
    const Vec3 a = Lift(line[i], y0), b = Lift(line[i + 1], y0), c = Lift(line[i + 1], y1),
               d = Lift(line[i], y1);
    out.At(material, Mid(a, c))
        .Quad(a, b, c, d, {s, y0}, {s + len, y0}, {s + len, y1}, {s, y1}, facing);
    s += len;
  }
}

void EdgeSurfaces(MeshBatches& out, const city::RoadEdge& e, const std::string& asphalt) {
  const float s0 = e.SectionStart(true), s1 = e.SectionEnd(true);
  if (s1 - s0 < 0.1f) return;
  const Polyline c = city::Densify(e.TravelCentre(true, s0, s1), 5.0f);
  if (c.size() < 2) return;
  const float kl = e.KerbLeft(true), kr = e.KerbRight(true);
  Band(out, asphalt, city::Offset(c, kl), city::Offset(c, kr), 0, kAsphaltTile);
  struct Side {
    float kerb, width, sign;
  };
  for (const Side side :
       {Side{kr, e.PavementRight(true), 1.0f}, Side{kl, e.PavementLeft(true), -1.0f}}) {
    if (side.width <= 0) continue;  // a verge: the ground meets the asphalt
    const Polyline k0 = city::Offset(c, side.kerb);
    const Polyline k1 = city::Offset(c, side.kerb + side.sign * kKerbStone);
    const Polyline p1 = city::Offset(c, side.kerb + side.sign * side.width);
    Face(out, kKerb, k0, 0, kKerbTop, -side.sign);
    if (side.sign > 0) {
      Band(out, kKerb, k0, k1, kKerbTop, 1.0f);
      Band(out, kPavement, k1, p1, kKerbTop, kPavementTile);
    } else {
      Band(out, kKerb, k1, k0, kKerbTop, 1.0f);
      Band(out, kPavement, p1, k1, kKerbTop, kPavementTile);
    }
    Face(out, kPavement, p1, -0.3f, kKerbTop, side.sign);
  }
}

// Where an arm of a node meets the node's paved area.
struct ArmEnd {
  Vec3 dir{0.0f};
  Vec3 kerb_right{0.0f}, pave_right{0.0f};
  Vec3 kerb_left{0.0f}, pave_left{0.0f};
  float width_right = 0, width_left = 0;
};

ArmEnd ArmAt(const city::RoadGraph& g, int n, int e) {
  const city::RoadEdge& edge = g.edge(e);
  const bool out_fwd = g.LeavesForward(n, e);
  const float s = edge.SectionStart(out_fwd);
  const Vec3 p = edge.CentreAt(out_fwd, s);
  ArmEnd a;
  a.dir = edge.DirAt(out_fwd, s);
  const Vec3 r = city::RightOf(a.dir);
  a.width_right = edge.PavementRight(out_fwd);
  a.width_left = edge.PavementLeft(out_fwd);
  a.kerb_right = p + r * edge.KerbRight(out_fwd);
  a.pave_right = p + r * (edge.KerbRight(out_fwd) + a.width_right);
  a.kerb_left = p + r * edge.KerbLeft(out_fwd);
  a.pave_left = p + r * (edge.KerbLeft(out_fwd) - a.width_left);
  return a;
}

// Where the lines through p0 along d0 and p1 along d1 meet in the ground plane.
bool Meet(const Vec3& p0, const Vec3& d0, const Vec3& p1, const Vec3& d1, Vec3* at) {
  const float det = d0.x * d1.z - d0.z * d1.x;
  if (std::abs(det) < 1e-3f) return false;
  const Vec3 w = p1 - p0;
  const float t = (w.x * d1.z - w.z * d1.x) / det;
  *at = p0 + d0 * t;
  at->y = p0.y;
  return true;
}

// The pavement between two neighbouring arms: a slab from kerb corner to kerb corner out to
// where the two pavements' outer edges meet, and the kerb face along the chord.
void PavementCorner(MeshBatches& out, const Vec3& node, const Vec3& ka, const Vec3& pa,
                    const Vec3& da, const Vec3& kb, const Vec3& pb, const Vec3& db, float width) {
  const float y = node.y + kKerbTop;
  auto at = [&](const Vec3& p) { return Vec3{p.x, y, p.z}; };
  out.At(kPavement, at(ka))
      .Quad(at(ka), at(pa), at(pb), at(kb), Planar(ka, kPavementTile), Planar(pa, kPavementTile),
            Planar(pb, kPavementTile), Planar(kb, kPavementTile), kUp);
  Vec3 x;
  if (Meet(pa, da, pb, db, &x) && city::Dist2D(x, Mid(pa, pb)) < 3.0f * width + 4.0f)
    out.At(kPavement, at(x))
        .Triangle(at(pa), at(x), at(pb), Planar(pa, kPavementTile), Planar(x, kPavementTile),
                  Planar(pb, kPavementTile), kUp);
  const Vec3 towards = node - Mid(ka, kb);
  const float len = city::Dist2D(ka, kb);
  const Vec3 a{ka.x, node.y, ka.z}, b{kb.x, node.y, kb.z};
  out.At(kKerb, a).Quad(a, b, at(kb), at(ka), {0, 0}, {len, 0}, {len, kKerbTop}, {0, kKerbTop},
                        Vec3{towards.x, 0, towards.z});
}

void NodeSurfaces(MeshBatches& out, const city::RoadGraph& g, int n, const std::string& asphalt) {
  const city::RoadNode& node = g.node(n);
  const auto& o = node.outline;
  for (size_t i = 0; o.size() >= 3 && i < o.size(); ++i) {
    const Vec3& a = o[i];
    const Vec3& b = o[(i + 1) % o.size()];
    const Vec3 c{node.pos.x, node.pos.y, node.pos.z};
    out.At(asphalt, c)
        .Triangle(c, a, b, Planar(c, kAsphaltTile), Planar(a, kAsphaltTile),
                  Planar(b, kAsphaltTile), kUp);
  }
  const size_t arms = node.edges.size();
  if (arms < 2) return;
  std::vector<ArmEnd> ends;
  for (int e : node.edges) ends.push_back(ArmAt(g, n, e));
  // Each pair of neighbouring arms shares one corner: the facing sides whose kerbs are
  // nearest. A bend (two arms) has two corners, inside and outside.
  for (size_t i = 0; i < (arms == 2 ? 1 : arms); ++i) {
    const ArmEnd& a = ends[i];
    const ArmEnd& b = ends[(i + 1) % arms];
    const bool right_left =
        city::Dist2D(a.kerb_right, b.kerb_left) <= city::Dist2D(a.kerb_left, b.kerb_right);
    for (int pass = 0; pass < (arms == 2 ? 2 : 1); ++pass) {
      const bool rl = pass == 0 ? right_left : !right_left;
      if (rl && a.width_right > 0 && b.width_left > 0)
        PavementCorner(out, node.pos, a.kerb_right, a.pave_right, a.dir, b.kerb_left, b.pave_left,
                       b.dir, std::max(a.width_right, b.width_left));
      if (!rl && a.width_left > 0 && b.width_right > 0)
        PavementCorner(out, node.pos, a.kerb_left, a.pave_left, a.dir, b.kerb_right, b.pave_right,
                       b.dir, std::max(a.width_left, b.width_right));
    }
  }
}

void MarkingSurfaces(MeshBatches& out, const city::Marking& m) {
  if (m.line.size() < 2) return;
  const std::vector<float> cum = city::CumulativeLengths(m.line);
  const float total = cum.back();
  const float step = m.dash > 0 ? m.dash + std::max(m.gap, 0.0f) : total + 1.0f;
  // The middle of the atlas's "solid" cell: paint is cut to shape by the geometry.
  constexpr float u0 = 0.08f, u1 = 0.17f;
  for (float s = 0; s < total - 1e-3f; s += step) {
    const float e = m.dash > 0 ? std::min(s + m.dash, total) : total;
    const Polyline piece = city::SubLine(m.line, cum, s, e);
    if (piece.size() < 2) continue;
    const Polyline l = city::Offset(piece, -m.width * 0.5f);
    const Polyline r = city::Offset(piece, m.width * 0.5f);
    float v = s;
    for (size_t i = 0; i + 1 < piece.size(); ++i) {
      const float len = city::Dist2D(piece[i], piece[i + 1]);
      const Vec3 p0 = Lift(l[i], kMarkingLift), p1 = Lift(l[i + 1], kMarkingLift),
                 p2 = Lift(r[i + 1], kMarkingLift), p3 = Lift(r[i], kMarkingLift);
      out.At(kMarkings, Mid(p0, p2))
          .Quad(p0, p1, p2, p3, {u0, v / 4}, {u0, (v + len) / 4}, {u1, (v + len) / 4}, {u1, v / 4},
                kUp);
      v += len;
    }
  }
}

void RailwaySurfaces(MeshBatches& out, const city::Railway& r) {
  const Polyline t = city::Densify(r.track, 4.0f);
  if (t.size() < 2) return;
  Band(out, kBallast, city::Offset(t, -1.6f), city::Offset(t, 1.6f), 0.03f, 3.0f);
  for (const float side : {-0.5f, 0.5f}) {
    const float at = side * r.gauge;
    const Polyline l = city::Offset(t, at - 0.04f), rr = city::Offset(t, at + 0.04f);
    Band(out, kRail, l, rr, 0.16f, 1.0f);
    Face(out, kRail, l, 0.03f, 0.16f, -1.0f);
    Face(out, kRail, rr, 0.03f, 0.16f, 1.0f);
  }
}

// Grid lines every `step` metres from a to b, plus the given breaks.
std::vector<float> GridLines(float a, float b, float step, std::vector<float> breaks) {
  const int n = std::max(1, static_cast<int>(std::ceil((b - a) / step)));
  for (int i = 0; i <= n; ++i)
    breaks.push_back(a + (b - a) * static_cast<float>(i) / static_cast<float>(n));
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end(),
                           [](float x, float y) { return std::abs(x - y) < 0.5f; }),
               breaks.end());
  return breaks;
}

bool InWater(const city::MapData& map, float x, float z) {
  for (const city::WaterArea& w : map.water)
    if (x > w.min.x && x < w.max.x && z > w.min.z && z < w.max.z) return true;
  return false;
}

// How much of the patch grass covers the ground at (x, z): broad soft-edged patches.
float PatchWeight(const city::MapData& map, float x, float z) {
  constexpr double kPatchMetres = 70.0;
  const double n = media::TileNoise(x / kPatchMetres, z / kPatchMetres, 4096, 4096,
                                    0x9a55u + static_cast<std::uint64_t>(map.number + 16));
  return static_cast<float>(std::clamp((n - 0.45) * 3.0, 0.0, 1.0));
}

void GroundSurfaces(MeshBatches& out, const city::MapData& map) {
  const std::string& grass = kGrassMaterials[TextureIndex(map.grass_texture)];
  const GroundArea g = GroundOf(map);
  // Follow the height grid where it is fine; a flat map needs only coarse cells. The water's
  // edges are grid lines, so every cell is either ground or water.
  const float step = std::clamp(map.terrain.cell, 10.0f, 50.0f);
  std::vector<float> bx, bz;
  for (const city::WaterArea& w : map.water) {
    bx.insert(bx.end(), {w.min.x, w.max.x});
    bz.insert(bz.end(), {w.min.z, w.max.z});
  }
  const std::vector<float> xs = GridLines(g.x0, g.x1, step, bx);
  const std::vector<float> zs = GridLines(g.z0, g.z1, step, bz);
  auto p = [&](size_t ix, size_t iz) {
    return Vec3{xs[ix], map.terrain.HeightAt(xs[ix], zs[iz]) - kGroundDrop, zs[iz]};
  };
  auto uv = [&](const Vec3& v) {
    return Vec2{(v.x - g.x0) / g.width(), (v.z - g.z0) / g.length()};
  };
  auto colour = [&](const Vec3& v) {
    const float patch = PatchWeight(map, v.x, v.z);
    return engine::Color{1 - patch, 1, 1, 1};
  };
  for (size_t iz = 0; iz + 1 < zs.size(); ++iz)
    for (size_t ix = 0; ix + 1 < xs.size(); ++ix) {
      if (InWater(map, (xs[ix] + xs[ix + 1]) * 0.5f, (zs[iz] + zs[iz + 1]) * 0.5f)) continue;
      const Vec3 a = p(ix, iz), b = p(ix, iz + 1), c = p(ix + 1, iz + 1), d = p(ix + 1, iz);
      MeshBuilder& mesh = out.At(grass, Mid(a, c));
      mesh.SetUvStep(1e-6);
      const engine::Color colours[4] = {colour(a), colour(b), colour(c), colour(d)};
      mesh.Quad(a, b, c, d, uv(a), uv(b), uv(c), uv(d), colours, kUp);
    }
  for (const city::WaterArea& w : map.water) {
    const Vec3 a{w.min.x, w.level, w.min.z}, b{w.min.x, w.level, w.max.z},
        c{w.max.x, w.level, w.max.z}, d{w.max.x, w.level, w.min.z};
    out.At(kWater, Mid(a, c))
        .Quad(a, b, c, d, Planar(a, 10), Planar(b, 10), Planar(c, 10), Planar(d, 10), kUp);
    // Quay walls from the ground down below the water line, facing the water.
    const Vec3 corners[5] = {a, b, c, d, a};
    for (int i = 0; i < 4; ++i) {
      const Vec3 u = corners[i], v = corners[i + 1];
      const Vec3 mid = Mid(u, v);
      const Vec3 facing = Mid(a, c) - mid;
      const float gu = map.terrain.HeightAt(u.x, u.z) - kGroundDrop;
      const float gv = map.terrain.HeightAt(v.x, v.z) - kGroundDrop;
      const Vec3 lu{u.x, w.level - 1.0f, u.z}, lv{v.x, w.level - 1.0f, v.z};
      const Vec3 hu{u.x, gu, u.z}, hv{v.x, gv, v.z};
      const float len = city::Dist2D(u, v);
      out.At(kPavement, mid)
          .Quad(lu, lv, hv, hu, {0, 0}, {len / 2, 0}, {len / 2, 1}, {0, 1},
                Vec3{facing.x, 0, facing.z});
    }
  }
}

}  // namespace

GroundArea GroundOf(const city::MapData& map) {
  return {map.bounds.min.x - kGroundMargin, map.bounds.max.x + kGroundMargin,
          map.bounds.min.z - kGroundMargin, map.bounds.max.z + kGroundMargin};
}

MeshBatches BuildRoadSurfaces(const city::MapData& map) {
  MeshBatches out(kMapAreaSize);
  const std::string& asphalt = kAsphaltMaterials[TextureIndex(map.asphalt_texture)];
  GroundSurfaces(out, map);
  for (const city::RoadEdge& e : map.roads.edges()) EdgeSurfaces(out, e, asphalt);
  for (size_t n = 0; n < map.roads.nodes().size(); ++n)
    NodeSurfaces(out, map.roads, static_cast<int>(n), asphalt);
  for (const city::Marking& m : map.markings) MarkingSurfaces(out, m);
  for (const city::Railway& r : map.railways) RailwaySurfaces(out, r);
  return out;
}

}  // namespace content::maps
