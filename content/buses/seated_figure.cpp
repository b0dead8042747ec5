#include "content/buses/seated_figure.h"

#include <string>

namespace content::buses {
namespace {

using engine::Color;

struct Look {
  float height;
  Color top, legs, shoes, skin, hair;
  bool hat;
  Color hatColour;
};

// The kinds as they wait at the stops: blue jacket, red coat, child in yellow, elderly man
// with a hat, dark suit, green hoodie, purple; and the driver in a uniform.
constexpr Look kLooks[kFigureKinds + 1] = {
    {1.78f,
     {0.2f, 0.35f, 0.7f},
     {0.15f, 0.16f, 0.2f},
     {0.1f, 0.08f, 0.06f},
     {0.87f, 0.7f, 0.56f},
     {0.3f, 0.2f, 0.1f},
     false,
     {}},
    {1.68f,
     {0.75f, 0.15f, 0.15f},
     {0.22f, 0.18f, 0.22f},
     {0.08f, 0.08f, 0.08f},
     {0.95f, 0.8f, 0.68f},
     {0.85f, 0.7f, 0.35f},
     false,
     {}},
    {1.25f,
     {0.95f, 0.78f, 0.15f},
     {0.25f, 0.35f, 0.6f},
     {0.8f, 0.15f, 0.12f},
     {0.8f, 0.6f, 0.45f},
     {0.12f, 0.08f, 0.05f},
     false,
     {}},
    {1.7f,
     {0.5f, 0.5f, 0.52f},
     {0.35f, 0.28f, 0.2f},
     {0.2f, 0.12f, 0.08f},
     {0.9f, 0.75f, 0.65f},
     {0.88f, 0.88f, 0.86f},
     true,
     {0.2f, 0.2f, 0.25f}},
    {1.82f,
     {0.12f, 0.13f, 0.17f},
     {0.12f, 0.13f, 0.17f},
     {0.05f, 0.05f, 0.05f},
     {0.45f, 0.3f, 0.2f},
     {0.06f, 0.05f, 0.05f},
     false,
     {}},
    {1.72f,
     {0.2f, 0.6f, 0.3f},
     {0.4f, 0.42f, 0.45f},
     {0.92f, 0.92f, 0.9f},
     {0.7f, 0.52f, 0.38f},
     {0.08f, 0.06f, 0.05f},
     false,
     {}},
    {1.62f,
     {0.55f, 0.3f, 0.65f},
     {0.1f, 0.1f, 0.12f},
     {0.35f, 0.2f, 0.12f},
     {0.9f, 0.72f, 0.6f},
     {0.5f, 0.2f, 0.1f},
     false,
     {}},
    {1.8f,
     {0.2f, 0.3f, 0.45f},
     {0.15f, 0.17f, 0.22f},
     {0.05f, 0.05f, 0.05f},
     {0.85f, 0.68f, 0.55f},
     {0.25f, 0.18f, 0.12f},
     true,
     {0.15f, 0.22f, 0.35f}},
};

void Build(BusKit& kit, MeshBuilder& b, int kind, bool driver) {
  const Look& l = kLooks[kind];
  const std::string k = "bus_pax" + std::to_string(kind) + "_";
  pieces::MaterialLibrary& m = kit.mats();
  const Surface top = m.Paint(k + "top", l.top), legs = m.Paint(k + "legs", l.legs);
  const Surface shoes = m.Paint(k + "shoes", l.shoes, 0.4f), skin = m.Paint(k + "skin", l.skin);
  const Surface hair = m.Paint(k + "hair", l.hair);
  const float h = l.height;
  const bool child = h < 1.4f;
  const float torsoW = (child ? 0.22f : 0.2f) * h, torsoD = 0.11f * h;
  const float torso = (child ? 0.27f : 0.31f) * h;  // hip to shoulder
  const float headR = (child ? 0.085f : 0.065f) * h;
  const float thigh = 0.24f * h, shin = 0.25f * h, legW = 0.075f * h, legX = 0.048f * h;
  const float armW = 0.05f * h;

  // Torso, neck and head, leaning back a touch against the seat back.
  b.BevelBox(top, {-torsoW / 2, 0, -torsoD / 2 - 0.03f}, {torsoW / 2, torso, torsoD / 2 - 0.03f},
             0.02f);
  b.Frustum(skin, {0, torso, -0.03f}, headR * 0.42f, headR * 0.38f, 0.035f * h, 6);
  const Vec3 head{0, torso + 0.035f * h + headR, -0.02f};
  b.Ball(skin, head, {headR * 0.86f, headR, headR * 0.92f}, 5, 8);
  b.Ball(hair, head + Vec3{0, headR * 0.22f, -headR * 0.14f},
         {headR * 0.92f, headR * 0.86f, headR * 0.9f}, 5, 8);
  b.Box(skin, head + Vec3{-headR * 0.1f, -headR * 0.3f, headR * 0.8f},
        head + Vec3{headR * 0.1f, headR * 0.05f, headR * 1.05f});
  if (l.hat) {
    const Surface hat = m.Paint(k + "hat", l.hatColour);
    b.Frustum(hat, head + Vec3{0, headR * 0.55f, 0}, headR * 1.3f, headR * 1.3f, headR * 0.08f, 10);
    b.Frustum(hat, head + Vec3{0, headR * 0.6f, 0}, headR * 0.9f, headR * 0.85f, headR * 0.5f, 10);
  }
  // Thighs forward along the seat, shins down to the floor, shoes.
  for (const float side : {-1.0f, 1.0f}) {
    const float x = side * legX;
    b.Box(legs, {x - legW / 2, 0, -0.02f}, {x + legW / 2, legW, thigh});
    b.Box(legs, {x - legW / 2, -shin + 0.05f, thigh - legW}, {x + legW / 2, legW, thigh});
    b.Box(shoes, {x - legW * 0.55f, -shin, thigh - legW},
          {x + legW * 0.55f, -shin + 0.05f, thigh + 0.08f});
  }
  // Arms: upper arms down the sides, forearms forward (resting on the lap, or reaching for
  // the wheel).
  const float armX = torsoW / 2 + armW / 2 + 0.005f;
  const float elbowY = torso - 0.24f * h;
  for (const float side : {-1.0f, 1.0f}) {
    const float x = side * armX;
    b.Box(top, {x - armW / 2, elbowY, -armW / 2}, {x + armW / 2, torso - 0.02f, armW / 2});
    const float reach = driver ? 0.3f * h : 0.18f * h;
    const float handY = driver ? elbowY + 0.12f : elbowY;
    b.Box(top, {x - armW / 2, elbowY, 0}, {x + armW / 2, handY + armW, reach});
    b.Box(skin, {x - armW * 0.45f, handY, reach}, {x + armW * 0.45f, handY + armW, reach + 0.07f});
  }
}

}  // namespace

const std::vector<Json>& SeatedFigure(BusKit& kit, int kind) {
  kind = kind < 0 || kind >= kFigureKinds ? 0 : kind;
  return kit.Mesh("pax_seated" + std::to_string(kind),
                  [&](MeshBuilder& b) { Build(kit, b, kind, false); });
}

const std::vector<Json>& DriverFigure(BusKit& kit) {
  return kit.Mesh("driver", [&](MeshBuilder& b) { Build(kit, b, kFigureKinds, true); });
}

}  // namespace content::buses
