#include "content/maps/mesh_batch.h"

#include <cmath>
#include <tuple>

namespace content::maps {
namespace {

double Round(float v, double step) {
  const double r = std::round(static_cast<double>(v) / step) * step;
  return r == 0.0 ? 0.0 : r;  // no "-0" in the files
}

}  // namespace

std::uint32_t MeshBuilder::Vertex(const Vec3& p, const Vec2& uv, const engine::Color& colour) {
  positions_.push_back(p);
  uvs_.push_back(uv);
  colours_.push_back(colour);
  if (colour != engine::Color::White()) coloured_ = true;
  return static_cast<std::uint32_t>(positions_.size() - 1);
}

void MeshBuilder::Triangle(const Vec3 (&p)[3], const Vec2 (&uv)[3],
                           const engine::Color (&colour)[3], const Vec3& facing) {
  const Vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
  if (glm::dot(n, n) < 1e-10f) return;  // degenerate: nothing to draw
  const std::uint32_t ia = Vertex(p[0], uv[0], colour[0]);
  std::uint32_t ib = Vertex(p[1], uv[1], colour[1]);
  std::uint32_t ic = Vertex(p[2], uv[2], colour[2]);
  if (glm::dot(n, facing) < 0) std::swap(ib, ic);
  indices_.insert(indices_.end(), {ia, ib, ic});
}

void MeshBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec2& ua,
                           const Vec2& ub, const Vec2& uc, const Vec3& facing) {
  const engine::Color w = engine::Color::White();
  Triangle({a, b, c}, {ua, ub, uc}, {w, w, w}, facing);
}

void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec2& ua,
                       const Vec2& ub, const Vec2& uc, const Vec2& ud, const Vec3& facing) {
  Triangle(a, b, c, ua, ub, uc, facing);
  Triangle(a, c, d, ua, uc, ud, facing);
}

void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec2& ua,
                       const Vec2& ub, const Vec2& uc, const Vec2& ud,
                       const engine::Color (&colours)[4], const Vec3& facing) {
  Triangle({a, b, c}, {ua, ub, uc}, {colours[0], colours[1], colours[2]}, facing);
  Triangle({a, c, d}, {ua, uc, ud}, {colours[0], colours[2], colours[3]}, facing);
}

engine::Json MeshBuilder::ToJson() const {
  engine::Json positions = engine::Json::array();
  engine::Json uvs = engine::Json::array();
  for (const Vec3& p : positions_) {
    positions.push_back(Round(p.x, 0.001));
    positions.push_back(Round(p.y, 0.001));
    positions.push_back(Round(p.z, 0.001));
  }
  for (const Vec2& t : uvs_) {
    uvs.push_back(Round(t.x, uv_step_));
    uvs.push_back(Round(t.y, uv_step_));
  }
  engine::Json j = {{"format", "kerbside-mesh"},
                    {"version", 1},
                    {"positions", std::move(positions)},
                    {"uvs", std::move(uvs)},
                    {"submeshes", engine::Json::array({indices_})}};
  if (coloured_) {
    engine::Json colours = engine::Json::array();
    for (const engine::Color& c : colours_)
      for (const float v : {c.r, c.g, c.b, c.a}) colours.push_back(Round(v, 0.001));
    j["colors"] = std::move(colours);
  }
  return j;
}

MeshBuilder& MeshBatches::At(const std::string& material, const Vec3& at) {
  const Key key{material, static_cast<int>(std::floor(at.x / area_size_)),
                static_cast<int>(std::floor(at.z / area_size_))};
  return batches_[key];
}

}  // namespace content::maps
