// Buildings: walls in the façade of their colour (12 m texture tiles, so bays and storeys
// line up with the 3 m storey), a roof by kind and a few details that tell the kinds apart.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/pieces/piece_parts.h"

namespace content::pieces {
namespace {

struct Footprint {
  float x0, x1, z0, z1, h;
};

std::string KindOf(const std::string& name) {
  std::string best;
  for (const std::string& kind : city::BuildingKinds())
    if (name.rfind(kind + "_", 0) == 0 && kind.size() > best.size()) best = kind;
  return best;
}

void FlatRoof(MeshBuilder& b, MaterialLibrary& m, const Surface& wall, const Footprint& f) {
  const float t = 0.3f, p = 0.8f;  // parapet thickness and height
  b.Box(wall, {f.x0, f.h, f.z0}, {f.x1, f.h + p, f.z0 + t});
  b.Box(wall, {f.x0, f.h, f.z1 - t}, {f.x1, f.h + p, f.z1});
  b.Box(wall, {f.x0, f.h, f.z0 + t}, {f.x0 + t, f.h + p, f.z1 - t});
  b.Box(wall, {f.x1 - t, f.h, f.z0 + t}, {f.x1, f.h + p, f.z1 - t});
  b.Box(m.RoofFlat(), {f.x0 + t, f.h, f.z0 + t}, {f.x1 - t, f.h + 0.05f, f.z1 - t});
}

void PlantRoom(MeshBuilder& b, MaterialLibrary& m, const Footprint& f, float shift) {
  const float w = (f.x1 - f.x0) * 0.3f, d = (f.z1 - f.z0) * 0.3f;
  const float cx = (f.x0 + f.x1) * 0.5f + shift * (f.x1 - f.x0) * 0.2f;
  const float cz = (f.z0 + f.z1) * 0.5f - d * 0.3f;
  b.BevelBox(m.Concrete(), {cx - w / 2, f.h, cz - d / 2}, {cx + w / 2, f.h + 2.4f, cz + d / 2},
             0.3f);
}

void Door(MeshBuilder& b, MaterialLibrary& m, float x, float z, float width, float height) {
  b.Box(m.Paint("door", {0.25f, 0.18f, 0.13f}), {x - width / 2, 0, z},
        {x + width / 2, height, z + 0.08f});
  b.Box(m.Stone(), {x - width / 2 - 0.3f, 0, z}, {x + width / 2 + 0.3f, 0.15f, z + 0.6f});
}

}  // namespace

void BuildBuilding(const city::PieceInfo& piece, BuildContext& ctx, PieceParts& parts) {
  MaterialLibrary& m = ctx.mats;
  MeshBuilder& b = parts.body;
  const std::string kind = KindOf(piece.name);
  const std::string colour = kind.empty() ? piece.name : piece.name.substr(kind.size() + 1);
  const Surface wall = m.Facade(colour, piece.colour);
  const float w = piece.size.x, h = piece.size.y, d = piece.size.z;
  const Footprint f{-w / 2, w / 2, -d / 2, d / 2, h};
  const float shift = ctx.Unit(piece.name, "shift") * 2 - 1;
  parts.collider = engine::Bounds{{f.x0, 0, f.z0}, {f.x1, h, f.z1}, false};

  const bool pitched =
      kind == "townhouse" || kind == "house_small" || kind == "villa" || kind == "terrace_row";
  if (kind == "office_tower") {
    // A set-back crown on a full-footprint base.
    const float base = std::round(h * 0.7f / city::kStorey) * city::kStorey;
    b.Box(wall, {f.x0, 0, f.z0}, {f.x1, base, f.z1});
    const Footprint top{f.x0 + 1.5f, f.x1 - 1.5f, f.z0 + 1.5f, f.z1 - 1.5f, h};
    b.Box(wall, {top.x0, base, top.z0}, {top.x1, h, top.z1});
    b.Box(m.Concrete(), {f.x0, base, f.z0}, {f.x1, base + 0.3f, f.z1});
    FlatRoof(b, m, wall, top);
    PlantRoom(b, m, top, shift);
  } else {
    b.Box(wall, {f.x0, 0, f.z0}, {f.x1, h, f.z1});
  }

  if (pitched) {
    const bool hip = kind == "villa";
    // Pitch eased on low houses so the roof never dwarfs the walls.
    const float rise = std::min({d * 0.3f, 4.0f, h * 0.55f});
    b.Roof(m.RoofTiles(), wall, f.x0, f.x1, f.z0, f.z1, h, rise, hip ? d * 0.4f : 0, 0.4f);
    if (kind != "house_small") {
      const float cx = shift * w * 0.3f;
      b.Box(m.Paint("chimney", {0.55f, 0.3f, 0.24f}), {cx - 0.4f, h + rise * 0.5f, -0.4f},
            {cx + 0.4f, h + rise + 0.8f, 0.4f});
    }
    if (kind == "terrace_row") {
      for (int i = 0; i < 3; ++i) Door(b, m, f.x0 + w * (i + 0.5f) / 3, f.z1, 1.0f, 2.2f);
    } else {
      Door(b, m, shift * w * 0.2f, f.z1, 1.1f, 2.2f);
    }
  } else if (kind == "warehouse" || kind == "factory_hall") {
    if (kind == "warehouse") {
      b.Roof(m.MetalGrey(), wall, f.x0, f.x1, f.z0, f.z1, h, d * 0.08f, 0, 0.5f);
    } else {
      // A sawtooth roof: sloped sheets facing +z and glazed north lights facing -z.
      const int teeth = 4;
      const float step = d / teeth, rise = 2.2f;
      for (int i = 0; i < teeth; ++i) {
        const float za = f.z0 + step * i, zb = za + step;
        b.Polygon(m.MetalGrey(),
                  {{f.x0, h, zb}, {f.x1, h, zb}, {f.x1, h + rise, za}, {f.x0, h + rise, za}},
                  {0, 1, 1});
        b.Polygon(m.Glass(),
                  {{f.x0, h, za}, {f.x1, h, za}, {f.x1, h + rise, za}, {f.x0, h + rise, za}},
                  {0, 0, -1});
        b.Polygon(wall, {{f.x0, h, za}, {f.x0, h, zb}, {f.x0, h + rise, za}}, {-1, 0, 0});
        b.Polygon(wall, {{f.x1, h, za}, {f.x1, h, zb}, {f.x1, h + rise, za}}, {1, 0, 0});
      }
      b.Frustum(m.Paint("brick_chimney", {0.55f, 0.3f, 0.24f}), {f.x1 - 3, h, f.z0 + 3}, 1.0f, 0.8f,
                6, 8);
    }
    // Loading doors on the front.
    for (int i = 0; i < 2; ++i) {
      const float x = f.x0 + w * (i + 1) / 3.0f;
      b.Box(m.Paint("roller_door", {0.45f, 0.47f, 0.5f}, 0.4f), {x - 2, 0, f.z1},
            {x + 2, 4.2f, f.z1 + 0.1f});
    }
  } else if (kind != "office_tower") {
    FlatRoof(b, m, wall, f);
    if (kind != "shop_row" && kind != "club_front") PlantRoom(b, m, f, shift);
    Door(b, m, shift * w * 0.25f, f.z1, 1.8f, 2.5f);
  } else {
    Door(b, m, 0, f.z1, 2.4f, 2.8f);
  }

  if (kind == "shop_row") {
    // Awnings over the shop fronts, one colour per row, and the shop windows under them,
    // which reflect the street (their material takes the cube map that the bus carries).
    const engine::Color colours[] = {{0.75f, 0.2f, 0.18f}, {0.2f, 0.45f, 0.3f}, {0.2f, 0.3f, 0.6f}};
    const int pick = static_cast<int>(ctx.Unit(piece.name, "awning") * 3) % 3;
    const Surface awning = m.Paint("awning_" + std::to_string(pick), colours[pick]);
    const Surface window = m.ShopWindow();
    const float door = shift * w * 0.25f, doorHalf = 0.9f + 0.3f;
    auto pane = [&](float xa, float xb) {
      if (xb - xa < 0.8f) return;
      b.Polygon(window,
                {{xa, 0.45f, f.z1 + 0.03f},
                 {xb, 0.45f, f.z1 + 0.03f},
                 {xb, 2.55f, f.z1 + 0.03f},
                 {xa, 2.55f, f.z1 + 0.03f}},
                {0, 0, 1});
    };
    for (int i = 0; i < 3; ++i) {
      const float xa = f.x0 + w * i / 3.0f + 0.4f, xb = f.x0 + w * (i + 1) / 3.0f - 0.4f;
      b.Polygon(
          awning,
          {{xa, 3.3f, f.z1}, {xb, 3.3f, f.z1}, {xb, 2.7f, f.z1 + 1.3f}, {xa, 2.7f, f.z1 + 1.3f}},
          {0, 1, 1});
      // The door keeps its place in the front; the glass stops either side of it.
      const float wa = xa + 0.2f, wb = xb - 0.2f;
      if (wb <= door - doorHalf || wa >= door + doorHalf) {
        pane(wa, wb);
      } else {
        pane(wa, door - doorHalf);
        pane(door + doorHalf, wb);
      }
    }
  } else if (kind == "club_front") {
    b.Box(m.Glow("neon_pink", {0.95f, 0.3f, 0.7f}, 2.5f), {f.x0 + 2, h - 2.2f, f.z1},
          {f.x1 - 2, h - 1.2f, f.z1 + 0.2f});
  } else if (kind == "hotel" || kind == "campus_hall" || kind == "glass_office") {
    // An entrance canopy.
    b.Box(m.Concrete(), {-3, 3.2f, f.z1}, {3, 3.5f, f.z1 + 2.5f});
  }
}

}  // namespace content::pieces
