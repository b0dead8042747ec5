#include "content/posters/bus_side_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace content::posters {
namespace {

using buses::BusKind;
using media::Rgba;

constexpr Rgba kGlass{0.09f, 0.12f, 0.17f, 1};
constexpr Rgba kDoorGlass{0.14f, 0.19f, 0.25f, 1};
constexpr Rgba kTyre{0.07f, 0.07f, 0.08f, 1};
constexpr Rgba kHub{0.62f, 0.64f, 0.67f, 1};
constexpr Rgba kDisplay{0.98f, 0.68f, 0.12f, 1};
constexpr Rgba kBellows{0.22f, 0.22f, 0.24f, 1};
constexpr float kClearance = 0.3f;  // from the road to the bottom of the body
constexpr float kWheel = 0.5f;      // tyre radius

Rgba Of(const engine::Color& c) {
  return {c.r, c.g, c.b, 1};
}

// Paints shapes in metres of the bus (s along it from the rear, h up from the road).
class Painter {
 public:
  Painter(maps::PlanCanvas& canvas, float x, float y, float scale)
      : canvas_(canvas), x_(x), y_(y), k_(scale) {}

  // The box [s0, s1] × [h0, h1] with corners rounded by r metres.
  void Box(float s0, float s1, float h0, float h1, float r, const Rgba& c) {
    maps::CoverageMask m = canvas_.NewMask();
    const engine::Vec2 centre{x_ + (s0 + s1) / 2 * k_, y_ - (h0 + h1) / 2 * k_};
    m.Box(centre, {1, 0}, (s1 - s0) / 2 * k_, (h1 - h0) / 2 * k_, r * k_);
    canvas_.Paint(m, c);
  }
  // The part of the disc at (s, h) of radius r that lies above the height `floor`.
  void DiscAbove(float s, float h, float r, float floor, const Rgba& c) {
    std::vector<engine::Vec2> arc;
    const float start = std::asin(std::clamp((floor - h) / r, -1.0f, 1.0f));
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
      const float a = start + (std::numbers::pi_v<float> - 2 * start) * i / kSteps;
      arc.push_back({x_ + (s + r * std::cos(a)) * k_, y_ - (h + r * std::sin(a)) * k_});
    }
    maps::CoverageMask m = canvas_.NewMask();
    m.Polygon(arc);
    canvas_.Paint(m, c);
  }
  void Disc(float s, float h, float r, const Rgba& c) {
    maps::CoverageMask m = canvas_.NewMask();
    m.Disc({x_ + s * k_, y_ - h * k_}, r * k_);
    canvas_.Paint(m, c);
  }

 private:
  maps::PlanCanvas& canvas_;
  float x_, y_, k_;
};

// Dark glazing from s0 to s1 between h0 and h1, with a pillar about every 1.6 m.
void Windows(Painter& p, float s0, float s1, float h0, float h1, const Rgba& pillar) {
  if (s1 - s0 < 0.3f) return;
  p.Box(s0, s1, h0, h1, 0.08f, kGlass);
  const int panes = std::max(1, static_cast<int>(std::lround((s1 - s0) / 1.6f)));
  for (int i = 1; i < panes; ++i) {
    const float at = s0 + (s1 - s0) * static_cast<float>(i) / static_cast<float>(panes);
    p.Box(at - 0.06f, at + 0.06f, h0, h1, 0, pillar);
  }
}

// One body: [s0, s0 + length] along the bus, doors at the given centres (metres from s0),
// wheels at the axles; the front section carries the windscreen and the display.
struct Section {
  float s0, length;
  std::vector<float> doors;
  std::vector<float> axles;
  bool front;
};

void DrawSection(Painter& p, const buses::BusSpec& bus, const buses::BusLayout& l,
                 const Section& sec) {
  const Rgba main = Of(bus.livery.main), band = Of(bus.livery.band), accent = Of(bus.livery.accent);
  const Rgba well = media::Shade(main, 0.22f);
  const float s0 = sec.s0, s1 = sec.s0 + sec.length, top = bus.height;
  const bool decker = bus.kind == BusKind::DoubleDecker;
  p.Box(s0, s1, kClearance, top, 0.35f, main);
  p.Box(s0, s1, top - 0.14f, top, 0.3f, accent);
  p.Box(s0 + 0.05f, s1 - 0.05f, 0.42f, 0.58f, 0, band);  // the skirt stripe

  // Window bands: one, or one per deck.
  std::vector<std::pair<float, float>> rows = {{l.beltline, l.windowTop}};
  if (decker) rows = {{1.1f, l.windowTop}, {l.windowTop + 0.45f, top - 0.35f}};
  for (const auto& [h0, h1] : rows) {
    p.Box(s0 + 0.12f, s1 - 0.12f, h0 - 0.1f, h1 + 0.1f, 0.1f, band);
    // Glazing between the doors (the doors are drawn over it).
    Windows(p, s0 + 0.3f, s1 - (sec.front ? 0.4f : 0.3f), h0, h1, band);
  }
  if (bus.kind == BusKind::Coach)
    for (float a : {0.25f, 0.5f})
      p.Box(s0 + sec.length * a, s0 + sec.length * a + 2.0f, 0.65f, l.floor - 0.05f, 0.05f,
            media::Shade(main, 0.85f));
  if (bus.kind == BusKind::Electric)
    for (float a : {0.3f, 0.55f})
      p.Box(s0 + sec.length * a, s0 + sec.length * a + 2.2f, top - 0.05f, top + 0.28f, 0.12f,
            accent);
  for (float d : sec.doors) {
    const float c = s0 + d, w = l.doorWidth / 2;
    const float doorTop = decker ? l.windowTop : l.windowTop + 0.02f;
    p.Box(c - w - 0.06f, c + w + 0.06f, kClearance + 0.12f, doorTop + 0.08f, 0.08f,
          media::Shade(band, 0.8f));
    p.Box(c - w, c + w, kClearance + 0.18f, doorTop, 0.06f, kDoorGlass);
    p.Box(c - 0.025f, c + 0.025f, kClearance + 0.18f, doorTop, 0, media::Shade(band, 0.8f));
  }
  if (sec.front) {
    // The windscreen wraps round the front corner; the display sits above the front door.
    p.Box(s1 - 0.32f, s1 - 0.06f, 0.95f, (decker ? l.windowTop : top - 0.35f), 0.1f, kGlass);
    const float dh = decker ? l.windowTop + 0.08f : l.windowTop + 0.08f;
    p.Box(s1 - 2.6f, s1 - 1.0f, dh, std::min(dh + 0.26f, top - 0.18f), 0.04f, kDisplay);
    p.Box(s1 - 0.12f, s1, 0.55f, 0.85f, 0.05f, {1, 0.95f, 0.8f, 1});  // a headlamp
  }
  for (float a : sec.axles) {
    // The wheel well cut into the body above its lower edge, then the wheel in it.
    p.DiscAbove(s0 + a, kWheel, kWheel + 0.12f, kClearance, well);
    p.Disc(s0 + a, kWheel, kWheel, kTyre);
    p.Disc(s0 + a, kWheel, kWheel * 0.48f, kHub);
  }
}

}  // namespace

float SideLength(const buses::BusSpec& bus) {
  return bus.length + (bus.articulated() ? buses::kRearLength + buses::kHingeGap : 0.0f);
}

void DrawBusSide(maps::PlanCanvas& canvas, const buses::BusSpec& bus, float x, float y,
                 float scale) {
  const buses::BusLayout l = buses::LayoutOf(bus);
  Painter p(canvas, x, y, scale);
  float s = 0;
  if (bus.articulated()) {
    // The rear section, its own axle under its middle, one door; then the bellows.
    const float mid = buses::kRearLength / 2;
    DrawSection(p, bus, l, {0, buses::kRearLength, {mid + 1.2f}, {mid + buses::kRearAxle}, false});
    s = buses::kRearLength + buses::kHingeGap;
    for (int i = 0; i < 5; ++i) {
      const float at = buses::kRearLength - 0.1f + (buses::kHingeGap + 0.2f) * i / 5.0f;
      p.Box(at, at + 0.2f, kClearance + 0.3f, bus.height - 0.2f, 0.05f,
            i % 2 ? media::Shade(kBellows, 1.4f) : kBellows);
    }
  }
  // Layout positions run from the middle of the driven section, forward positive.
  const float mid = bus.length / 2;
  Section front{s, bus.length, {}, {mid + l.rearAxle, mid + l.frontAxle}, true};
  for (float d : l.doors) front.doors.push_back(mid + d);
  DrawSection(p, bus, l, front);
}

}  // namespace content::posters
