#include "content/stops/shelter.h"

#include <algorithm>

#include "game/names/layers.h"

namespace content::stops {
namespace {

using engine::Json;
using pieces::MeshBuilder;
using pieces::Surface;
using pieces::Vec2;
using pieces::Vec3;

// The shelter's footprint on the pavement.
constexpr float kBackX = 2.3f, kFrontX = 0.8f, kHalfLength = 2.2f, kRoofY = 2.6f;
// The sign stands beyond the shelter's front end, clear of the bus's mirrors.
constexpr float kSignX = 0.6f, kSignZ = 3.0f, kSignTop = 2.85f;

Json Collider(const Vec3& center, const Vec3& size) {
  return {{"type", "BoxCollider"}, {"center", pieces::Vec(center)}, {"size", pieces::Vec(size)}};
}

void Kerb(MeshBuilder& b, const Surface& yellow) {
  const float h = kZoneLength / 2;
  // Along the kerb: its top edge, its face and a line on the road before it.
  b.Box(yellow, {0.0f, kPavement, -h}, {0.15f, kPavement + 0.01f, h});
  b.Box(yellow, {-0.02f, 0.0f, -h}, {0.0f, kPavement + 0.01f, h});
  b.Box(yellow, {-0.4f, 0.0f, -h}, {-0.25f, 0.01f, h});
  // The bay: solid ends across the lane and a dashed outer line.
  const float outer = kZoneX - kZoneWidth / 2;
  for (const float z : {-h, h - 0.15f}) b.Box(yellow, {outer, 0.0f, z}, {-0.25f, 0.01f, z + 0.15f});
  for (float z = -h; z < h - 0.5f; z += 2.0f)
    b.Box(yellow, {outer, 0.0f, z}, {outer + 0.15f, 0.01f, std::min(z + 1.0f, h)});
}

}  // namespace

Json ShelterObject(pieces::BuildContext& ctx) {
  pieces::MaterialLibrary& m = ctx.mats;
  const Surface frame = m.Paint("stop_frame", {0.55f, 0.58f, 0.6f}, 0.6f);
  const Surface roof = m.Paint("stop_roof", {0.1f, 0.42f, 0.36f}, 0.3f);
  const Surface glass = m.Paint("stop_glass", {0.62f, 0.76f, 0.82f}, 0.9f);
  const Surface wood = m.Paint("stop_bench", {0.6f, 0.42f, 0.24f});
  const Surface advert = m.Glow("stop_advert", {0.96f, 0.88f, 0.7f}, 0.6f);
  const Surface yellow = m.Paint("stop_yellow", {0.96f, 0.8f, 0.12f});
  MeshBuilder b;
  const float y0 = kPavement, hl = kHalfLength;

  for (const float x : {kFrontX + 0.05f, kBackX - 0.05f})
    for (const float z : {-hl + 0.05f, hl - 0.05f})
      b.Box(frame, {x - 0.04f, y0, z - 0.04f}, {x + 0.04f, kRoofY, z + 0.04f});
  // The roof leans slightly forward over the kerb and carries a fascia in the stop colour.
  b.BevelBox(roof, {kFrontX - 0.2f, kRoofY, -hl - 0.15f},
             {kBackX + 0.1f, kRoofY + 0.1f, hl + 0.15f}, 0.05f);
  b.Box(frame, {kFrontX - 0.22f, kRoofY - 0.06f, -hl - 0.17f},
        {kBackX + 0.12f, kRoofY, hl + 0.17f});
  // Back glass on a rail, a glass wind screen at the upstream end, a lit advert downstream.
  b.Box(frame, {kBackX - 0.08f, y0, -hl + 0.1f}, {kBackX, y0 + 0.2f, hl - 0.1f});
  b.Box(glass, {kBackX - 0.06f, y0 + 0.2f, -hl + 0.1f}, {kBackX - 0.02f, kRoofY - 0.1f, hl - 0.1f});
  b.Box(glass, {kFrontX + 0.5f, y0 + 0.2f, -hl + 0.03f},
        {kBackX - 0.1f, kRoofY - 0.1f, -hl + 0.07f});
  b.Box(frame, {kFrontX + 0.5f, y0 + 0.2f, hl - 0.1f}, {kBackX - 0.1f, kRoofY - 0.3f, hl});
  b.Box(advert, {kFrontX + 0.56f, y0 + 0.35f, hl - 0.12f},
        {kBackX - 0.16f, kRoofY - 0.45f, hl + 0.02f});
  // The bench against the back glass.
  b.Box(wood, {kBackX - 0.5f, y0 + 0.43f, -1.4f}, {kBackX - 0.1f, y0 + 0.48f, 1.4f});
  b.Box(wood, {kBackX - 0.14f, y0 + 0.52f, -1.4f}, {kBackX - 0.1f, y0 + 0.8f, 1.4f});
  for (const float z : {-1.2f, 1.2f})
    b.Box(frame, {kBackX - 0.45f, y0, z - 0.03f}, {kBackX - 0.15f, y0 + 0.43f, z + 0.03f});
  Kerb(b, yellow);

  Json o = pieces::MeshChild(ctx, "Shelter", "stop_shelter", b, true, {0, 0, 0});
  o["components"].push_back(Collider({(kFrontX + kBackX) / 2, (y0 + kRoofY) / 2, 0},
                                     {kBackX - kFrontX + 0.1f, kRoofY - y0, 2 * hl}));
  o["layer"] = game::layers::kTallFurniture;  // solid: a bus that hits it crashes
  return o;
}

Json SignObject(pieces::BuildContext& ctx) {
  pieces::MaterialLibrary& m = ctx.mats;
  const Surface frame = m.Paint("stop_frame", {0.55f, 0.58f, 0.6f}, 0.6f);
  const Surface white = m.Paint("stop_sign_white", {0.95f, 0.95f, 0.94f});
  const Surface face = m.Paint("stop_sign_face", {0.05f, 0.45f, 0.25f}, 0.4f);
  const Surface yellow = m.Paint("stop_yellow", {0.96f, 0.8f, 0.12f});
  MeshBuilder b;
  b.Frustum(frame, {0, kPavement, 0}, 0.045f, 0.045f, kSignTop - kPavement, 8);
  // A square plate on top, the yellow "H" on both faces so that it reads from either way.
  const float w = 0.56f, cy = kSignTop - w / 2 + 0.05f, t = 0.03f;
  auto square = [&](float half) {
    return std::vector<Vec2>{
        {-half, cy - half}, {half, cy - half}, {half, cy + half}, {-half, cy + half}};
  };
  const float back = -0.06f, front = back - t;
  b.ExtrudeZ(white, square(w / 2), front, back);
  const float hh = w * 0.3f;
  // Each face: the coloured field just proud of the plate and the letter just proud of that.
  for (const float z : {front - 0.005f, back}) {
    b.ExtrudeZ(face, square(w / 2 * 0.88f), z, z + 0.005f);
    const float hz = z < front ? z - 0.004f : z + 0.005f;
    auto bar = [&](float x0, float y0, float x1, float y1) {
      b.Box(yellow, {x0, y0, hz}, {x1, y1, hz + 0.004f});
    };
    bar(-w * 0.24f, cy - hh, -w * 0.13f, cy + hh);
    bar(w * 0.13f, cy - hh, w * 0.24f, cy + hh);
    bar(-w * 0.13f, cy - 0.035f, w * 0.13f, cy + 0.035f);
  }
  // A timetable case at eye height.
  b.Box(white, {-0.14f, 1.3f, 0.045f}, {0.14f, 1.75f, 0.08f});
  Json o = pieces::MeshChild(ctx, "Sign", "stop_sign", b, true, {kSignX, 0, kSignZ});
  o["components"].push_back(Collider({0, kSignTop / 2, 0}, {0.12f, kSignTop, 0.12f}));
  o["layer"] = game::layers::kTallFurniture;  // seen with its shelter
  return o;
}

Json GlowObject(pieces::BuildContext& ctx) {
  const Surface glow = ctx.mats.Glow("stop_glow", {0.35f, 0.95f, 0.45f}, 1.6f);
  MeshBuilder b;
  const Vec3 up{0, 1, 0};
  const float hx = kZoneWidth / 2 - 0.35f, hz = kZoneLength / 2 - 0.6f, w = 0.16f, y = 0.02f;
  auto quad = [&](float x0, float z0, float x1, float z1) {
    b.Polygon(glow, {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}, up);
  };
  quad(-hx, -hz, hx, -hz + w);
  quad(-hx, hz - w, hx, hz);
  quad(-hx, -hz + w, -hx + w, hz - w);
  quad(hx - w, -hz + w, hx, hz - w);
  // Chevrons pointing the way the bus drives in.
  for (const float tip : {-2.0f, 0.5f, 3.0f}) {
    const float a = 0.9f, t = 0.35f;
    b.Polygon(glow, {{-a, y, tip - a}, {0, y, tip}, {0, y, tip - t}, {-a, y, tip - a - t}}, up);
    b.Polygon(glow, {{a, y, tip - a}, {0, y, tip}, {0, y, tip - t}, {a, y, tip - a - t}}, up);
  }
  return pieces::MeshChild(ctx, "Glow", "stop_glow", b, false, {kZoneX, 0, 0});
}

}  // namespace content::stops
