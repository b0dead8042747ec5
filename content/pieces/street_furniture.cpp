// Street lamps, benches, fences, bird spots and the small props of pavements and yards.
#include <cmath>
#include <string>
#include <vector>

#include "content/pieces/piece_parts.h"
#include "content/pieces/sky_fx.h"

namespace content::pieces {

using engine::Json;

void BuildLamp(const city::PieceInfo& piece, BuildContext& ctx, PieceParts& parts) {
  MaterialLibrary& m = ctx.mats;
  MeshBuilder& b = parts.body;
  const float h = piece.size.y, reach = piece.size.z - piece.size.x / 2;
  const std::string& n = piece.name;
  const Surface pole = m.Paint("lamp_" + n, piece.colour, 0.5f);
  const bool led = n == "street_lamp_led" || n == "highway_lamp";
  const engine::Color light =
      led ? engine::Color{0.92f, 0.96f, 1.0f} : engine::Color{1.0f, 0.78f, 0.48f};
  const Surface glow = m.Glow(led ? "lamp_led" : "lamp_sodium", light, 2.0f);
  const float r = piece.size.x / 2;
  Vec3 head;
  if (n == "street_lamp_old") {
    // A lantern on a post.
    b.Frustum(pole, {0, 0, 0}, r, r * 0.5f, 0.6f, 8);
    b.Frustum(pole, {0, 0.6f, 0}, 0.07f, 0.06f, h - 1.5f, 8);
    b.Frustum(glow, {0, h - 0.9f, 0}, 0.14f, 0.2f, 0.6f, 6);
    b.Frustum(pole, {0, h - 0.3f, 0}, r, 0, 0.3f, 6);
    head = {0, h - 0.6f, 0};
  } else {
    // A pole leaning its head over the road (+z).
    b.Frustum(pole, {0, 0, 0}, r * 0.6f, r * 0.35f, h - 0.1f, 8);
    b.Box(pole, {-0.05f, h - 0.35f, 0}, {0.05f, h - 0.25f, reach - 0.4f});
    const float hw = led ? 0.12f : 0.18f;
    b.BevelBox(pole, {-hw, h - 0.4f, reach - 0.7f}, {hw, h - 0.2f, reach}, 0.05f);
    b.Box(glow, {-hw + 0.03f, h - 0.43f, reach - 0.65f}, {hw - 0.03f, h - 0.4f, reach - 0.05f},
          true);
    head = {0, h - 0.6f, reach - 0.35f};
  }
  parts.collider = engine::Bounds{{-r, 0, -r}, {r, 3, r}, false};
  parts.children.push_back({{"name", "Light"},
                            {"position", Vec(head)},
                            {"components",
                             {{{"type", "Light"},
                               {"lightType", "Point"},
                               {"color", {light.r, light.g, light.b, 1}},
                               {"intensity", n == "highway_lamp" ? 1.6 : 1.2},
                               {"range", n == "highway_lamp" ? 16 : 12},
                               {"shadows", false}}}}});
}

void BuildBench(const city::PieceInfo& piece, BuildContext& ctx, PieceParts& parts) {
  MaterialLibrary& m = ctx.mats;
  MeshBuilder& b = parts.body;
  const float w = piece.size.x, d = piece.size.z;
  const Surface wood = m.Paint("bench_wood", piece.colour), iron = m.MetalDark();
  for (float x : {-w / 2 + 0.15f, w / 2 - 0.15f}) {  // cast side frames
    b.Box(iron, {x - 0.04f, 0, -d / 2 + 0.05f}, {x + 0.04f, 0.45f, d / 2});
    b.Box(iron, {x - 0.04f, 0.45f, -d / 2}, {x + 0.04f, 0.9f, -d / 2 + 0.08f});
  }
  for (int i = 0; i < 3; ++i) {  // seat slats, front to back
    const float z = d / 2 - 0.05f - i * 0.17f;
    b.Box(wood, {-w / 2, 0.42f, z - 0.14f}, {w / 2, 0.47f, z}, true);
  }
  for (int i = 0; i < 2; ++i)
    b.Box(wood, {-w / 2, 0.58f + i * 0.18f, -d / 2 + 0.02f},
          {w / 2, 0.72f + i * 0.18f, -d / 2 + 0.08f}, true);
  parts.collider = engine::Bounds{{-w / 2, 0, -d / 2}, {w / 2, 0.9f, d / 2}, false};
}

void BuildFence(const city::PieceInfo& piece, BuildContext& ctx, PieceParts& parts) {
  MaterialLibrary& m = ctx.mats;
  MeshBuilder& b = parts.body;
  const float w = piece.size.x, h = piece.size.y, d = piece.size.z;
  const std::string& n = piece.name;
  const Surface s = m.Paint("fence_" + n, piece.colour, n == "fence_segment" ? 0.1f : 0.6f);
  float mass = 40;
  if (n == "fence_segment") {
    // Wooden pickets on two rails.
    for (float y : {0.3f, 0.85f}) b.Box(s, {-w / 2, y, -d / 2}, {w / 2, y + 0.08f, 0}, true);
    for (int i = 0; i < 12; ++i) {
      const float x = -w / 2 + 0.06f + (w - 0.21f) * i / 11.0f;
      b.Box(s, {x, 0, 0}, {x + 0.09f, h - 0.08f, d / 2});
      b.Frustum(s, {x + 0.045f, h - 0.08f, d / 4}, 0.06f, 0, 0.08f, 4, false);
    }
  } else if (n == "fence_metal") {
    mass = 80;
    for (float y : {0.1f, h - 0.1f})
      b.Box(s, {-w / 2, y - 0.03f, -d / 2}, {w / 2, y + 0.03f, d / 2});
    for (int i = 0; i <= 20; ++i) {
      const float x = -w / 2 + 0.02f + (w - 0.04f) * i / 20.0f;
      b.Box(s, {x - 0.012f, 0, -0.012f}, {x + 0.012f, h, 0.012f});
    }
    for (float x : {-w / 2, w / 2 - 0.06f}) b.Box(s, {x, 0, -d / 2}, {x + 0.06f, h, d / 2});
  } else {
    // A guard rail: a steel beam on two posts, facing the road (+z).
    mass = 150;
    for (float x : {-w / 2 + 0.3f, w / 2 - 0.3f})
      b.Box(s, {x - 0.06f, 0, -d / 2}, {x + 0.06f, h - 0.05f, -d / 2 + 0.12f});
    b.Box(s, {-w / 2, h - 0.35f, -d / 2 + 0.12f}, {w / 2, h, d / 2}, true);
  }
  // Not static: the segment becomes a loose body when it breaks.
  parts.isStatic = false;
  parts.collider = engine::Bounds{{-w / 2, 0, -d / 2}, {w / 2, h, d / 2}, false};
  parts.components.push_back(
      {{"type", "Fence"}, {"MinImpactForce", 1}, {"MassOfFinalObject", mass}});
}

void BuildBirdSpot(const city::PieceInfo& piece, BuildContext& ctx, PieceParts& parts) {
  MaterialLibrary& m = ctx.mats;
  MeshBuilder& b = parts.body;
  // A bird feeder: a post, a tray and a little roof.
  const Surface wood = m.Wood(), roof = m.Paint("feeder_roof", piece.colour);
  b.Box(wood, {-0.05f, 0, -0.05f}, {0.05f, 0.75f, 0.05f});
  b.Box(wood, {-0.3f, 0.75f, -0.3f}, {0.3f, 0.8f, 0.3f});
  b.Roof(roof, wood, -0.35f, 0.35f, -0.35f, 0.35f, 0.92f, 0.08f, 0, 0.1f);
  for (float x : {-0.28f, 0.28f}) b.Box(wood, {x - 0.02f, 0.8f, -0.02f}, {x + 0.02f, 0.92f, 0.02f});
  parts.components.push_back({{"type", "BirdsBehaviour"}, {"birdsPrefab", kBirdFlock}});
}

void WriteBirdFlock(BuildContext& ctx) {
  // Seven crow-sized dark birds in a loose V, each a body with two wings that beat about the
  // bird's long axis; the flock's BirdFlight flies them and removes them when it ends.
  const Surface s = ctx.mats.Paint("bird", {0.12f, 0.12f, 0.14f});
  MeshBuilder body;
  body.Box(s, {-0.06f, -0.05f, -0.16f}, {0.06f, 0.05f, 0.15f}, true);
  body.Box(s, {-0.045f, -0.02f, 0.15f}, {0.045f, 0.06f, 0.23f}, true);                  // head
  body.Polygon(s, {{-0.08f, 0, -0.3f}, {0.08f, 0, -0.3f}, {0, 0, -0.14f}}, {0, 1, 0});  // tail
  body.Polygon(s, {{-0.08f, 0, -0.3f}, {0.08f, 0, -0.3f}, {0, 0, -0.14f}}, {0, -1, 0});
  const auto wing = [&s](float side) {
    // Broad at the shoulder, pointed at the tip; both faces, seen from above and below.
    MeshBuilder w;
    const std::vector<Vec3> pts = {
        {side * 0.05f, 0, 0.1f}, {side * 0.46f, 0, -0.02f}, {side * 0.05f, 0, -0.1f}};
    w.Polygon(s, pts, {0, 1, 0});
    w.Polygon(s, pts, {0, -1, 0});
    return w;
  };
  std::vector<Json> body_c = MeshComponents(ctx, "bird_body", body, false);
  std::vector<Json> left_c = MeshComponents(ctx, "bird_wing_l", wing(-1), false);
  std::vector<Json> right_c = MeshComponents(ctx, "bird_wing_r", wing(1), false);
  for (auto* c : {&body_c, &left_c, &right_c}) (*c)[1]["castShadows"] = false;
  Json birds = Json::array();
  for (int i = 0; i < 7; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f, row = static_cast<float>((i + 1) / 2);
    const std::string key = std::to_string(i);
    const Vec3 c{side * row * 1.3f + (ctx.Unit("bird_flock", key + "x") - 0.5f) * 0.5f,
                 ctx.Unit("bird_flock", key) * 0.8f, -row * 1.2f};
    birds.push_back({{"name", "Bird" + key},
                     {"position", Vec(c)},
                     {"components", body_c},
                     {"children",
                      {{{"name", "WingL"}, {"components", left_c}},
                       {{"name", "WingR"}, {"components", right_c}}}}});
  }
  const Json flock = {{"name", "bird_flock"},
                      {"components", {{{"type", "BirdFlight"}}}},
                      {"children", std::move(birds)}};
  WriteChecked(ctx.out, kBirdFlock, flock);
}

void BuildProp(const city::PieceInfo& piece, BuildContext& ctx, PieceParts& parts) {
  MaterialLibrary& m = ctx.mats;
  MeshBuilder& b = parts.body;
  const float w = piece.size.x, h = piece.size.y, d = piece.size.z;
  const Surface body = m.Paint("prop_" + piece.name, piece.colour, 0.3f);
  const std::string& n = piece.name;
  parts.collider = engine::Bounds{{-w / 2, 0, -d / 2}, {w / 2, h, d / 2}, false};
  if (n == "bin") {
    b.Frustum(body, {0, 0, 0}, w / 2 * 0.85f, w / 2, h - 0.05f, 10);
    b.Frustum(m.MetalGrey(), {0, h - 0.05f, 0}, w / 2, w / 2, 0.05f, 10);
  } else if (n == "bollard") {
    b.Frustum(body, {0, 0, 0}, w / 2, w / 2 * 0.85f, h * 0.7f, 8);
    b.Frustum(m.White(), {0, h * 0.7f, 0}, w / 2 * 0.85f, w / 2 * 0.8f, h * 0.12f, 8);
    b.Frustum(body, {0, h * 0.82f, 0}, w / 2 * 0.8f, w / 2 * 0.4f, h * 0.18f, 8);
  } else if (n == "kiosk") {
    b.BevelBox(body, {-w / 2 + 0.2f, 0, -d / 2 + 0.2f}, {w / 2 - 0.2f, h - 0.3f, d / 2 - 0.2f},
               0.15f);
    b.Box(m.Glass(), {-w / 2 + 0.5f, 1.0f, d / 2 - 0.2f}, {w / 2 - 0.5f, 2.2f, d / 2 - 0.15f});
    b.Box(m.Paint("kiosk_roof", {0.2f, 0.3f, 0.25f}), {-w / 2, h - 0.3f, -d / 2}, {w / 2, h, d / 2},
          true);
  } else if (n == "market_stall") {
    b.Box(m.Wood(), {-w / 2 + 0.1f, 0, -d / 2 + 0.1f}, {w / 2 - 0.1f, 0.9f, d / 2 - 0.6f});
    for (float x : {-w / 2 + 0.1f, w / 2 - 0.15f})
      for (float z : {-d / 2 + 0.1f, d / 2 - 0.15f})
        b.Box(m.Wood(), {x, 0, z}, {x + 0.05f, 2.3f, z + 0.05f});
    // A striped canopy.
    for (int i = 0; i < 6; ++i) {
      const float xa = -w / 2 + w * i / 6.0f, xb = xa + w / 6.0f;
      b.Polygon(i % 2 ? m.White() : body,
                {{xa, 2.3f, d / 2}, {xb, 2.3f, d / 2}, {xb, h, -d / 2}, {xa, h, -d / 2}},
                {0, 1, 1});
    }
  } else if (n == "planter") {
    b.BevelBox(body, {-w / 2, 0, -d / 2}, {w / 2, 0.5f, d / 2}, 0.08f);
    b.Box(m.Paint("soil", {0.3f, 0.22f, 0.15f}), {-w / 2 + 0.08f, 0.5f, -d / 2 + 0.08f},
          {w / 2 - 0.08f, 0.5f + 0.01f, d / 2 - 0.08f});
    b.Ball(m.Leaves("leaves_planter", {0.3f, 0.55f, 0.25f}), {0, 0.55f, 0},
           {w / 2 - 0.15f, h - 0.55f, d / 2 - 0.15f}, 3, 6);
  } else if (n == "bike_rack") {
    for (int i = 0; i < 5; ++i) {  // hoops as three bars each
      const float x = -w / 2 + 0.1f + (w - 0.2f) * i / 4.0f;
      b.Box(body, {x - 0.02f, 0, -d / 2}, {x + 0.02f, h, -d / 2 + 0.04f});
      b.Box(body, {x - 0.02f, 0, d / 2 - 0.04f}, {x + 0.02f, h, d / 2});
      b.Box(body, {x - 0.02f, h - 0.04f, -d / 2}, {x + 0.02f, h, d / 2});
    }
  } else if (n == "container_stack") {
    const Surface top =
        m.Use("container_blue",
              MaterialSpec{"standard", engine::Color{0.25f, 0.4f, 0.65f}, "Textures/facade_metal",
                           6, 0.4f, engine::Color{0, 0, 0, 0}});
    const Surface bottom =
        m.Use("container_" + n, MaterialSpec{"standard", piece.colour, "Textures/facade_metal", 6,
                                             0.4f, engine::Color{0, 0, 0, 0}});
    b.Box(bottom, {-w / 2, 0, -d / 2}, {w / 2, h / 2, d / 2});
    b.Box(top, {-w / 2 + 0.1f, h / 2, -d / 2}, {w / 2 - 0.1f, h, d / 2});
  } else {
    b.Box(body, {-w / 2, 0, -d / 2}, {w / 2, h, d / 2});
  }
}

}  // namespace content::pieces
