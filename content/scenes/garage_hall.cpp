// The depot hall around the garage's turntable: a concrete floor with painted bays, walls
// with two roller-shutter doors and a band of high windows, a steel roof on trusses with
// pendant lamps, and the odds and ends of a bus depot (tyres, tool cabinets, a workbench,
// shelving, drums, bollards). Everything here stands still, so it is drawn in a few static
// meshes; the walls and roof cast no shadow, so the sun reads as daylight from the roof
// lights and only the bus and the props throw shadows on the floor.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "content/scenes/garage_kit.h"

namespace content::scenes::garage {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The hall's inner faces: x across, z from the back wall (behind the turntable, seen from
// the cameras) to the front wall behind them, y up.
constexpr float kSide = 18, kBack = -17, kFront = 24;
constexpr float kWallTop = 9.4f, kThick = 0.4f;
constexpr float kBand = 1.2f;                         // top of the dark skirting band
constexpr float kClereLow = 6.8f, kClereHigh = 8.2f;  // the high windows
constexpr float kTrussLow = 8.4f, kTrussHigh = 8.9f;  // the trusses' lower and upper flange
constexpr float kDoorHalf = 2.6f, kDoorTop = 6.0f;    // the two shutter doors
constexpr float kDoorX[] = {-9.0f, 9.0f};
constexpr float kTrussZ[] = {-12, -5, 2, 9, 16, 23};

struct Palette {
  Surface concrete, wallUpper, wallBand, steel, steelDark, roof, glass, frame, shutter, yellow,
      white, black, rubber, hub, red, chrome, wood, lampShade, lampGlow, cardboard, blue;
};

Palette MakePalette(GarageKit& k) {
  Palette p;
  p.concrete = k.Textured("floor_concrete", kFloorTexture, {1, 1, 1, 1}, kFloorTile, 0.2f);
  p.wallUpper = k.Paint("wall_cream", {0.86f, 0.82f, 0.73f, 1});
  p.wallBand = k.Paint("wall_band", {0.2f, 0.3f, 0.33f, 1});
  p.steel = k.Paint("steel_blue", {0.28f, 0.34f, 0.4f, 1}, 0.3f);
  p.steelDark = k.Paint("steel_dark", {0.16f, 0.18f, 0.21f, 1}, 0.3f);
  p.roof = k.Paint("roof_panels", {0.42f, 0.44f, 0.47f, 1});
  p.glass = k.Glow("glass_daylight", {0.62f, 0.76f, 0.9f, 1}, 0.55f);
  p.frame = k.Paint("window_frame", {0.22f, 0.26f, 0.3f, 1}, 0.3f);
  p.shutter =
      k.Textured("door_shutter", kShutterTexture, {0.62f, 0.68f, 0.74f, 1}, kShutterTile, 0.25f);
  p.yellow = k.Paint("paint_yellow", {0.95f, 0.74f, 0.14f, 1}, 0.25f);
  p.white = k.Paint("paint_white", {0.92f, 0.92f, 0.9f, 1});
  p.black = k.Paint("paint_black", {0.08f, 0.08f, 0.09f, 1});
  p.rubber = k.Paint("tyre_rubber", {0.09f, 0.09f, 0.1f, 1}, 0.1f);
  p.hub = k.Paint("tyre_hole", {0.03f, 0.03f, 0.035f, 1}, 0.0f);
  p.red = k.Paint("cabinet_red", {0.72f, 0.1f, 0.08f, 1}, 0.45f);
  p.chrome = k.Paint("chrome", {0.8f, 0.82f, 0.85f, 1}, 0.8f);
  p.wood = k.Paint("bench_wood", {0.62f, 0.45f, 0.27f, 1});
  p.lampShade = k.Paint("lamp_shade", {0.18f, 0.32f, 0.27f, 1}, 0.5f);
  p.lampGlow = k.Glow("lamp_glow", {1.0f, 0.88f, 0.68f, 1}, 1.6f);
  p.cardboard = k.Paint("cardboard", {0.7f, 0.55f, 0.36f, 1});
  p.blue = k.Paint("drum_blue", {0.12f, 0.3f, 0.62f, 1}, 0.4f);
  return p;
}

// A flat ring of paint on the floor, in quads.
void FloorRing(MeshBuilder& b, const Surface& s, float r0, float r1, float y, int sides) {
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    b.Polygon(s,
              {{r0 * std::cos(a0), y, r0 * std::sin(a0)},
               {r1 * std::cos(a0), y, r1 * std::sin(a0)},
               {r1 * std::cos(a1), y, r1 * std::sin(a1)},
               {r0 * std::cos(a1), y, r0 * std::sin(a1)}},
              {0, 1, 0});
  }
}

// A painted line on the floor between two points on the ground, w wide.
void FloorLine(MeshBuilder& b, const Surface& s, float x0, float z0, float x1, float z1, float w) {
  const float dx = x1 - x0, dz = z1 - z0, len = std::hypot(dx, dz);
  const float nx = -dz / len * w / 2, nz = dx / len * w / 2;
  constexpr float y = 0.008f;
  b.Polygon(
      s,
      {{x0 + nx, y, z0 + nz}, {x1 + nx, y, z1 + nz}, {x1 - nx, y, z1 - nz}, {x0 - nx, y, z0 - nz}},
      {0, 1, 0});
}

Json Floor(GarageKit& k, const Palette& p) {
  MeshBuilder b;
  b.Box(p.concrete, {-kSide, -0.2f, kBack}, {kSide, 0, kFront});
  // The turntable's pit edge and the yellow keep-clear ring around it.
  FloorRing(b, p.steelDark, 3.8f, 4.05f, 0.006f, 48);
  FloorRing(b, p.yellow, 4.7f, 4.9f, 0.008f, 48);
  // The two side bays, each leading to its door: edge lines, a stop bar and chevrons.
  for (const float cx : kDoorX) {
    for (const float side : {-1.0f, 1.0f})
      FloorLine(b, p.yellow, cx + side * 2.1f, kBack + 1.6f, cx + side * 2.1f, 5, 0.14f);
    FloorLine(b, p.white, cx - 2.1f, 5, cx + 2.1f, 5, 0.3f);
    for (int i = 0; i < 3; ++i) {
      const float z = -4.0f - 2.2f * i;
      FloorLine(b, p.yellow, cx - 0.8f, z + 0.7f, cx, z, 0.22f);
      FloorLine(b, p.yellow, cx, z, cx + 0.8f, z + 0.7f, 0.22f);
    }
  }
  // The walkway along the back wall between the doors.
  for (const float z : {kBack + 1.6f, kBack + 2.8f})
    FloorLine(b, p.white, -kDoorX[1] + kDoorHalf + 0.2f, z, kDoorX[1] - kDoorHalf - 0.2f, z, 0.1f);
  return k.MeshObject("Floor", "hall_floor", b, true, false);
}

// A run of wall between two corners on the floor (inner face given) from y0 to y1: the dark
// skirting band and the cream face above it. `inward` is the unit normal of the inner face.
void WallRun(MeshBuilder& b, const Palette& p, Vec3 from, Vec3 to, Vec3 inward, float y0 = 0,
             float y1 = kWallTop) {
  auto box = [&](const Surface& s, float ya, float yb, float proud) {
    const Vec3 lo = glm::min(from - inward * kThick, to + inward * proud);
    const Vec3 hi = glm::max(from - inward * kThick, to + inward * proud);
    b.Box(s, {lo.x, ya, lo.z}, {hi.x, yb, hi.z});
  };
  if (y0 < kBand) box(p.wallBand, y0, kBand, 0.02f);
  box(p.wallUpper, std::max(y0, kBand), y1, 0);
}

// The band of high windows along a wall: daylit panes in a mullioned frame.
void Windows(MeshBuilder& b, const Palette& p, Vec3 from, Vec3 to, Vec3 inward) {
  auto box = [&](const Surface& s, Vec3 a, Vec3 c, float proud, float ya, float yb) {
    const Vec3 lo = glm::min(a, c + inward * proud), hi = glm::max(a, c + inward * proud);
    b.Box(s, {lo.x, ya, lo.z}, {hi.x, yb, hi.z});
  };
  const Vec3 along = glm::normalize(to - from);
  const float length = glm::length(to - from);
  const int panes = std::max(1, static_cast<int>(std::round(length / 2.4f)));
  const float pane = length / static_cast<float>(panes);
  for (int i = 0; i <= panes; ++i) {
    const float at = pane * static_cast<float>(i);
    if (i < panes)
      box(p.glass, from + along * (at + 0.1f), from + along * (at + pane - 0.1f), 0.03f, kClereLow,
          kClereHigh);
    box(p.frame, from + along * std::max(0.0f, at - 0.12f),
        from + along * std::min(length, at + 0.12f), 0.08f, kClereLow, kClereHigh);
  }
  box(p.frame, from, to, 0.12f, kClereLow - 0.18f, kClereLow);
  box(p.frame, from, to, 0.1f, kClereHigh, kClereHigh + 0.14f);
}

// A roller-shutter door in the back wall: the shutter set back in its opening, steel
// guides and a box at the head, yellow-and-black jambs at bumper height.
void Door(MeshBuilder& b, const Palette& p, float cx) {
  const float x0 = cx - kDoorHalf, x1 = cx + kDoorHalf;
  b.Box(p.shutter, {x0, 0, kBack - 0.3f}, {x1, kDoorTop, kBack - 0.2f});
  b.Box(p.steelDark, {x0 - 0.05f, 0, kBack - 0.3f}, {x1 + 0.05f, 0.18f, kBack - 0.15f});
  b.Box(p.steel, {x0 - 0.1f, kDoorTop - 0.5f, kBack - 0.2f}, {x1 + 0.1f, kDoorTop, kBack + 0.15f});
  for (const float x : {x0, x1}) {
    const float s = x == x0 ? -1.0f : 1.0f;
    b.Box(p.steel, {std::min(x, x + s * 0.25f), 0, kBack - 0.2f},
          {std::max(x, x + s * 0.25f), kDoorTop, kBack + 0.08f});
    // Hazard bands on the jamb faces.
    for (int i = 0; i < 4; ++i) {
      const Surface& c = i % 2 == 0 ? p.yellow : p.black;
      b.Box(c, {std::min(x, x + s * 0.3f), 0.3f * i, kBack - 0.05f},
            {std::max(x, x + s * 0.3f), 0.3f * (i + 1), kBack + 0.12f});
    }
    // A bollard guarding the jamb.
    b.Frustum(p.yellow, {x - s * 0.3f, 0, kBack + 0.7f}, 0.13f, 0.13f, 1.0f, 10);
    b.Frustum(p.black, {x - s * 0.3f, 0.72f, kBack + 0.7f}, 0.135f, 0.135f, 0.12f, 10, false);
  }
}

Json Walls(GarageKit& k, const Palette& p) {
  MeshBuilder b;
  // The back wall in three runs around the doors, and the wall above the doors.
  const float d0 = kDoorX[0] - kDoorHalf, d1 = kDoorX[0] + kDoorHalf;
  const float d2 = kDoorX[1] - kDoorHalf, d3 = kDoorX[1] + kDoorHalf;
  const Vec3 in{0, 0, 1};
  WallRun(b, p, {-kSide, 0, kBack}, {d0, 0, kBack}, in);
  WallRun(b, p, {d1, 0, kBack}, {d2, 0, kBack}, in);
  WallRun(b, p, {d3, 0, kBack}, {kSide, 0, kBack}, in);
  WallRun(b, p, {d0, 0, kBack}, {d1, 0, kBack}, in, kDoorTop);
  WallRun(b, p, {d2, 0, kBack}, {d3, 0, kBack}, in, kDoorTop);
  WallRun(b, p, {kSide, 0, kBack}, {kSide, 0, kFront}, {-1, 0, 0});
  WallRun(b, p, {-kSide, 0, kBack}, {-kSide, 0, kFront}, {1, 0, 0});
  WallRun(b, p, {-kSide, 0, kFront}, {kSide, 0, kFront}, {0, 0, -1});
  // The high windows run the whole length of the back and side walls.
  Windows(b, p, {-kSide, 0, kBack}, {kSide, 0, kBack}, in);
  Windows(b, p, {kSide, 0, kBack}, {kSide, 0, kFront}, {-1, 0, 0});
  Windows(b, p, {-kSide, 0, kBack}, {-kSide, 0, kFront}, {1, 0, 0});
  for (const float cx : kDoorX) Door(b, p, cx);
  // Steel columns along the side walls under each truss.
  for (const float z : kTrussZ)
    for (const float s : {-1.0f, 1.0f}) {
      const float x = s * kSide;
      b.Box(p.steel, {std::min(x, x - s * 0.35f), 0, z - 0.2f},
            {std::max(x, x - s * 0.35f), kTrussHigh, z + 0.2f});
    }
  return k.MeshObject("Walls", "hall_walls", b, true, false);
}

// A pendant lamp hanging from a truss: rod, enamel shade, glowing underside.
void Lamp(MeshBuilder& b, const Palette& p, float x, float z) {
  b.Box(p.steelDark, {x - 0.02f, 7.0f, z - 0.02f}, {x + 0.02f, kTrussLow, z + 0.02f});
  b.Frustum(p.lampShade, {x, 6.55f, z}, 0.6f, 0.16f, 0.45f, 12, false);
  b.Frustum(p.lampShade, {x, 7.0f, z}, 0.16f, 0.08f, 0.08f, 8);
  b.Frustum(p.lampGlow, {x, 6.53f, z}, 0.5f, 0.5f, 0.03f, 12);
}

Json Roof(GarageKit& k, const Palette& p) {
  MeshBuilder b;
  b.Box(p.roof, {-kSide, kWallTop, kBack}, {kSide, kWallTop + 0.2f, kFront}, true);
  for (const float z : kTrussZ) {
    // An I-beam across the hall: two flanges and the web between them.
    b.Box(p.steel, {-kSide, kTrussLow, z - 0.18f}, {kSide, kTrussLow + 0.08f, z + 0.18f}, true);
    b.Box(p.steel, {-kSide, kTrussHigh - 0.08f, z - 0.18f}, {kSide, kTrussHigh, z + 0.18f}, true);
    b.Box(p.steel, {-kSide, kTrussLow, z - 0.04f}, {kSide, kTrussHigh, z + 0.04f});
  }
  // Purlins along the hall carry the roof panels.
  for (const float x : {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f})
    b.Box(p.steelDark, {x - 0.1f, kTrussHigh, kBack}, {x + 0.1f, kWallTop, kFront}, true);
  for (const float z : {-5.0f, 2.0f, 9.0f})
    for (const float x : {-7.0f, 0.0f, 7.0f}) Lamp(b, p, x, z);
  return k.MeshObject("Roof", "hall_roof", b, true, false);
}

// A stack of tyres lying flat.
void Tyres(MeshBuilder& b, const Palette& p, float x, float z, int count) {
  for (int i = 0; i < count; ++i) {
    const float jx = 0.04f * std::sin(i * 2.3f), jz = 0.04f * std::cos(i * 1.7f);
    b.Frustum(p.rubber, {x + jx, 0.3f * i, z + jz}, 0.5f, 0.5f, 0.29f, 14);
    b.Frustum(p.hub, {x + jx, 0.3f * i + 0.29f, z + jz}, 0.27f, 0.27f, 0.004f, 14, true);
  }
}

// A red roll cabinet against the +x wall, its drawers facing into the hall (-x).
void Cabinet(MeshBuilder& b, const Palette& p, float z, float width, float height) {
  const float x1 = kSide - 0.05f, x0 = x1 - 0.55f;
  b.BevelBox(p.red, {x0, 0.12f, z - width / 2}, {x1, height, z + width / 2}, 0.03f);
  b.Box(p.steelDark, {x0 + 0.03f, 0, z - width / 2 + 0.05f}, {x1, 0.12f, z + width / 2 - 0.05f});
  const int drawers = static_cast<int>(height / 0.2f);
  const float step = (height - 0.2f) / drawers;
  for (int i = 0; i < drawers; ++i) {
    const float y = 0.2f + step * i;
    b.Box(p.steelDark, {x0 - 0.01f, y + step - 0.015f, z - width / 2 + 0.04f},
          {x0, y + step, z + width / 2 - 0.04f});
    b.Box(p.chrome, {x0 - 0.04f, y + step * 0.6f, z - width * 0.3f},
          {x0 - 0.01f, y + step * 0.6f + 0.025f, z + width * 0.3f});
  }
}

// Steel shelving along the back wall from x0 to x1, its boxes of parts on three shelves.
void Shelving(MeshBuilder& b, const Palette& p, float x0, float x1) {
  const float z0 = kBack + 0.05f, z1 = z0 + 0.6f;
  for (int i = 0; i <= 2; ++i) {  // uprights at both ends and in the middle
    const float x = x0 + (x1 - x0) * 0.5f * static_cast<float>(i);
    for (const float z : {z0, z1 - 0.05f})
      b.Box(p.steel, {x - 0.025f, 0, z}, {x + 0.025f, 2.4f, z + 0.05f});
  }
  for (int s = 0; s < 4; ++s) {
    const float y = 0.15f + 0.72f * static_cast<float>(s);
    b.Box(p.steel, {x0, y, z0}, {x1, y + 0.04f, z1}, true);
    if (s == 3) continue;
    for (float x = x0 + 0.15f; x < x1 - 0.7f;) {
      const int k = static_cast<int>(x * 7 + static_cast<float>(s) * 3) & 3;
      const float w = 0.5f + 0.12f * static_cast<float>(k),
                  h = 0.28f + 0.07f * static_cast<float>(k % 3);
      b.Box(p.cardboard, {x, y + 0.04f, z0 + 0.06f}, {x + w, y + 0.04f + h, z1 - 0.08f});
      x += w + 0.12f;
    }
  }
}

// The network map pinned on the +x wall above the cabinets: a white board in a frame with
// three coloured routes across it, centred at z, its foot at height y.
void RouteMap(MeshBuilder& b, const Palette& p, float z, float y) {
  const float x = kSide - 0.02f, w = 2.6f, h = 1.4f;
  b.Box(p.frame, {x - 0.05f, y, z - w / 2}, {x, y + h, z + w / 2});
  b.Box(p.white, {x - 0.07f, y + 0.06f, z - w / 2 + 0.06f},
        {x - 0.05f, y + h - 0.06f, z + w / 2 - 0.06f});
  const Surface* routes[] = {&p.red, &p.blue, &p.yellow};
  for (int r = 0; r < 3; ++r) {
    float zz = z - w / 2 + 0.2f, yy = y + 0.3f + 0.35f * static_cast<float>(r);
    for (int i = 0; i < 5; ++i) {
      const float dz = 0.44f,
                  dy = (i % 2 == 0 ? 0.12f : -0.08f) * static_cast<float>(1 - r % 2 * 2);
      const float za = zz, zb = zz + dz;
      b.Box(*routes[r], {x - 0.09f, std::min(yy, yy + dy) - 0.025f, za},
            {x - 0.07f, std::max(yy, yy + dy) + 0.025f, zb});
      zz = zb;
      yy += dy;
    }
  }
}

Json Props(GarageKit& k, const Palette& p) {
  MeshBuilder b;
  Tyres(b, p, 17.2f, -1.4f, 5);
  Tyres(b, p, 17.1f, -0.3f, 4);
  Tyres(b, p, 16.2f, -0.9f, 2);
  // Tool cabinets with a chest on top, and a workbench with a pegboard above it.
  Cabinet(b, p, -9.6f, 1.4f, 1.05f);
  Cabinet(b, p, -8.1f, 1.4f, 1.05f);
  for (const float z : {-9.6f, -8.1f}) {
    const float x1 = kSide - 0.1f, x0 = x1 - 0.45f;
    b.BevelBox(p.red, {x0, 1.05f, z - 0.6f}, {x1, 1.5f, z + 0.6f}, 0.03f);
    b.Box(p.chrome, {x0 - 0.03f, 1.3f, z - 0.3f}, {x0, 1.33f, z + 0.3f});
  }
  {
    const float x1 = kSide - 0.05f, x0 = x1 - 0.8f, z0 = -6.8f, z1 = -3.6f;
    b.Box(p.wood, {x0, 0.86f, z0}, {x1, 0.92f, z1}, true);
    for (const float z : {z0 + 0.08f, z1 - 0.12f})
      for (const float x : {x0 + 0.06f, x1 - 0.1f})
        b.Box(p.steelDark, {x, 0, z}, {x + 0.05f, 0.86f, z + 0.05f});
    b.Box(p.steelDark, {x0 + 0.06f, 0.2f, z0 + 0.08f}, {x1 - 0.05f, 0.24f, z1 - 0.07f});
    b.Box(p.wood, {x1 - 0.03f, 1.2f, z0 + 0.2f}, {x1, 2.3f, z1 - 0.2f});
    // Tools on the pegboard: spanners and a saw as dark bars.
    for (int i = 0; i < 8; ++i) {
      const float z = z0 + 0.45f + i * 0.3f, len = 0.25f + 0.06f * (i % 3);
      b.Box(p.steelDark, {x1 - 0.06f, 1.9f - len, z - 0.025f}, {x1 - 0.03f, 1.9f, z + 0.025f});
    }
    b.Box(p.chrome, {x1 - 0.06f, 1.4f, z0 + 0.4f}, {x1 - 0.03f, 1.55f, z1 - 0.6f});
  }
  Shelving(b, p, -16.8f, -12.4f);
  RouteMap(b, p, -8.85f, 2.4f);
  // Oil drums beside a door, and two cones at the bay ends.
  for (int i = 0; i < 3; ++i) {
    const float x = -5.0f + i * 0.62f, z = kBack + 0.45f + (i % 2) * 0.5f;
    const Surface& s = i == 1 ? p.red : p.blue;
    b.Frustum(s, {x, 0, z}, 0.29f, 0.29f, 0.88f, 12);
    for (const float y : {0.28f, 0.58f}) b.Frustum(s, {x, y, z}, 0.3f, 0.3f, 0.03f, 12, false);
  }
  for (const float cx : kDoorX) {
    const float x = cx + (cx > 0 ? 1.2f : -1.2f), z = kBack + 2.2f;
    b.Box(p.black, {x - 0.22f, 0, z - 0.22f}, {x + 0.22f, 0.04f, z + 0.22f});
    b.Frustum(p.yellow, {x, 0.04f, z}, 0.16f, 0.03f, 0.66f, 10);
    b.Frustum(p.white, {x, 0.34f, z}, 0.1f, 0.085f, 0.1f, 10, false);
  }
  // A fire extinguisher beside each door.
  for (const float cx : kDoorX) {
    const float x = cx + (cx > 0 ? -kDoorHalf - 0.9f : kDoorHalf + 0.9f);
    b.Frustum(p.red, {x, 0.6f, kBack + 0.17f}, 0.09f, 0.09f, 0.5f, 10);
    b.Frustum(p.black, {x, 1.1f, kBack + 0.17f}, 0.04f, 0.02f, 0.1f, 6);
    b.Box(p.red, {x - 0.25f, 1.45f, kBack}, {x + 0.25f, 1.75f, kBack + 0.02f});
  }
  return k.MeshObject("Props", "hall_props", b, true, true);
}

}  // namespace

Json Hall(GarageKit& kit) {
  const Palette p = MakePalette(kit);
  Json hall = {{"name", "Hall"}, {"children", Json::array()}};
  hall["children"].push_back(Floor(kit, p));
  hall["children"].push_back(Walls(kit, p));
  hall["children"].push_back(Roof(kit, p));
  hall["children"].push_back(Props(kit, p));
  return hall;
}

}  // namespace content::scenes::garage
