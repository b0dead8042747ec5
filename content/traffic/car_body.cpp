#include "content/traffic/car_body.h"

#include <algorithm>
#include <cmath>

namespace content::traffic {
namespace {

// How far the panes stand off the shell, so that they never fight it for the same pixels.
constexpr float kPaneLift = 0.006f;

Vec3 Mirror(const Vec3& p) {
  return {-p.x, p.y, p.z};
}

// The points of a polygon without repeats (a closed glasshouse makes some corners meet).
std::vector<Vec3> Distinct(const std::vector<Vec3>& points) {
  std::vector<Vec3> out;
  for (const Vec3& p : points)
    if (out.empty() || glm::distance(out.back(), p) > 1e-4f) out.push_back(p);
  while (out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-4f) out.pop_back();
  return out;
}

// The section's eight points around, right side from the sill up, then the left side down.
std::vector<Vec3> Outline(const Station& s) {
  const SectionPoints r = RightSide(s);
  return {r.p[0],         r.p[1],         r.p[2],         r.p[3],
          Mirror(r.p[3]), Mirror(r.p[2]), Mirror(r.p[1]), Mirror(r.p[0])};
}

// A face between two stations, from the point pair (a0, b0) on the first to (a1, b1) on the
// second; outward is away from the car's long axis.
void Face(MeshBuilder& b, const Surface& s, const Vec3& a0, const Vec3& b0, const Vec3& b1,
          const Vec3& a1, float axisY) {
  const std::vector<Vec3> p = Distinct({a0, b0, b1, a1});
  if (p.size() < 3) return;
  Vec3 c{0, 0, 0};
  for (const Vec3& q : p) c += q;
  c /= static_cast<float>(p.size());
  b.Polygon(s, p, {c.x, c.y - axisY, 0});
}

Vec3 Towards(const Vec3& from, const Vec3& to, float metres) {
  const float d = glm::distance(from, to);
  return d > 1e-5f ? from + (to - from) * std::min(1.0f, metres / d) : from;
}

// A pane over the quad (a0, b0, b1, a1): set in by `across` metres from the a and b edges
// and by `along0` and `along1` from the two ends, lifted off the face. Nothing when the
// face is too small for it.
void Pane(MeshBuilder& b, const Surface& glass, Vec3 a0, Vec3 b0, Vec3 b1, Vec3 a1, float inA,
          float inB, float along0, float along1, float axisY) {
  const float w0 = glm::distance(a0, b0), w1 = glm::distance(a1, b1);
  if (w0 < inA + inB + 0.02f || w1 < inA + inB + 0.02f) return;
  const Vec3 na0 = Towards(a0, b0, inA), nb0 = Towards(b0, a0, inB);
  const Vec3 na1 = Towards(a1, b1, inA), nb1 = Towards(b1, a1, inB);
  const float len = glm::distance((na0 + nb0) * 0.5f, (na1 + nb1) * 0.5f);
  if (len < along0 + along1 + 0.02f) return;
  const float t0 = along0 / len, t1 = 1 - along1 / len;
  a0 = na0 + (na1 - na0) * t0;
  b0 = nb0 + (nb1 - nb0) * t0;
  a1 = na0 + (na1 - na0) * t1;
  b1 = nb0 + (nb1 - nb0) * t1;
  Vec3 n = glm::cross(b0 - a0, a1 - a0);
  if (glm::length(n) < 1e-8f) return;
  n = glm::normalize(n);
  const Vec3 c = (a0 + b0 + a1 + b1) * 0.25f;
  if (glm::dot(n, Vec3{c.x, c.y - axisY, 0}) < 0) n = -n;
  const Vec3 lift = n * kPaneLift;
  b.Polygon(glass, {a0 + lift, b0 + lift, b1 + lift, a1 + lift}, n);
}

Station Lerp(const Station& a, const Station& b, float t) {
  auto l = [t](float x, float y) { return x + (y - x) * t; };
  return {
      l(a.z, b.z),           l(a.w, b.w),         l(a.sill, b.sill),   l(a.shoulder, b.shoulder),
      l(a.wWaist, b.wWaist), l(a.waist, b.waist), l(a.wRoof, b.wRoof), l(a.roof, b.roof)};
}

float AxisY(const Station& s) {
  return 0.5f * (s.sill + s.shoulder);
}

}  // namespace

Station Closed(float z, float w, float sill, float shoulder, float wWaist, float waist) {
  return {z, w, sill, shoulder, wWaist, waist, wWaist, waist};
}

SectionPoints RightSide(const Station& s) {
  return {{{s.w, s.sill, s.z},
           {s.w, s.shoulder, s.z},
           {s.wWaist, s.waist, s.z},
           {s.wRoof, s.roof, s.z}}};
}

Station StationAt(const BodyShape& shape, float z) {
  const std::vector<Station>& st = shape.stations;
  if (z >= st.front().z) return st.front();
  for (size_t i = 0; i + 1 < st.size(); ++i)
    if (z >= st[i + 1].z) {
      const float span = st[i].z - st[i + 1].z;
      return Lerp(st[i], st[i + 1], span > 1e-6f ? (st[i].z - z) / span : 0);
    }
  return st.back();
}

void BuildShell(MeshBuilder& b, const Surface& paint, const BodyShape& shape) {
  const std::vector<Station>& st = shape.stations;
  if (st.size() < 2) return;
  for (size_t i = 0; i + 1 < st.size(); ++i) {
    const std::vector<Vec3> o0 = Outline(st[i]), o1 = Outline(st[i + 1]);
    const float axis = 0.5f * (AxisY(st[i]) + AxisY(st[i + 1]));
    for (size_t k = 0; k + 1 < o0.size(); ++k)
      Face(b, paint, o0[k], o0[k + 1], o1[k + 1], o1[k], axis);
  }
  // The end caps: the bumper faces.
  const std::vector<Vec3> front = Distinct(Outline(st.front()));
  if (front.size() >= 3) b.Polygon(paint, front, {0, 0, 1});
  const std::vector<Vec3> rear = Distinct(Outline(st.back()));
  if (rear.size() >= 3) b.Polygon(paint, rear, {0, 0, -1});
}

namespace {

void TopPanes(MeshBuilder& b, const Surface& s, const BodyShape& shape,
              const std::vector<int>& segments, float side, float along) {
  const std::vector<Station>& st = shape.stations;
  for (const int i : segments) {
    if (i < 0 || static_cast<size_t>(i) + 1 >= st.size()) continue;
    const SectionPoints r0 = RightSide(st[static_cast<size_t>(i)]);
    const SectionPoints r1 = RightSide(st[static_cast<size_t>(i) + 1]);
    const float axis = AxisY(st[static_cast<size_t>(i)]);
    Pane(b, s, r0.p[3], Mirror(r0.p[3]), Mirror(r1.p[3]), r1.p[3], side, side, along, along + 0.01f,
         axis);
  }
}

}  // namespace

void BuildCovers(MeshBuilder& b, const Surface& cover, const BodyShape& shape) {
  TopPanes(b, cover, shape, shape.coveredTops, 0.06f, 0.05f);
}

void BuildGlazing(MeshBuilder& b, const Surface& glass, const BodyShape& shape) {
  const std::vector<Station>& st = shape.stations;
  TopPanes(b, glass, shape, shape.glazedTops, shape.screenSideInset, 0.04f);
  for (const BodyShape::Window& w : shape.windows)
    for (size_t i = 0; i + 1 < st.size(); ++i) {
      const float zf = std::min(w.front, st[i].z), zr = std::max(w.rear, st[i + 1].z);
      if (zf - zr < 0.05f) continue;
      const Station sf = StationAt(shape, zf), sr = StationAt(shape, zr);
      const SectionPoints f = RightSide(sf), r = RightSide(sr);
      const float axis = AxisY(sf);
      for (const bool left : {false, true}) {
        auto m = [left](const Vec3& p) { return left ? Mirror(p) : p; };
        Pane(b, glass, m(f.p[2]), m(f.p[3]), m(r.p[3]), m(r.p[2]), shape.windowBottomInset,
             shape.windowTopInset, 0, 0, axis);
      }
    }
}

}  // namespace content::traffic
