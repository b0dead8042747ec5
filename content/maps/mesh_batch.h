#pragma once
// Triangle soup for the static road meshes of a map, gathered per material and per map area
// so that each area draws its roads in a handful of batches.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/assets/json.h"
#include "engine/core/math.h"

namespace content::maps {

using engine::Vec2;
using engine::Vec3;

// One mesh in the making: positions, texture coordinates and one index list.
class MeshBuilder {
 public:
  // A triangle turned so that its front faces along `facing` (the engine's fronts wind
  // clockwise seen from the front).
  void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec2& ua, const Vec2& ub,
                const Vec2& uc, const Vec3& facing);
  // A quad a-b-c-d (in order round its edge), as two triangles facing `facing`.
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec2& ua,
            const Vec2& ub, const Vec2& uc, const Vec2& ud, const Vec3& facing);
  // The same with a colour at each corner (the vertices of other shapes are white).
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec2& ua,
            const Vec2& ub, const Vec2& uc, const Vec2& ud, const engine::Color (&colours)[4],
            const Vec3& facing);
  // Texture coordinates are written to this step (a millimetre unless set): coordinates
  // that run 0..1 across a whole map need a finer one.
  void SetUvStep(double step) { uv_step_ = step; }

  bool empty() const { return indices_.empty(); }
  size_t vertexCount() const { return positions_.size(); }
  // The mesh file (engine/render/mesh_file.h), numbers rounded to a millimetre so the files
  // stay small and stable.
  engine::Json ToJson() const;

 private:
  std::uint32_t Vertex(const Vec3& p, const Vec2& uv, const engine::Color& colour);
  void Triangle(const Vec3 (&p)[3], const Vec2 (&uv)[3], const engine::Color (&colour)[3],
                const Vec3& facing);
  std::vector<Vec3> positions_;
  std::vector<Vec2> uvs_;
  std::vector<engine::Color> colours_;
  bool coloured_ = false;  // some vertex is not white
  double uv_step_ = 0.001;
  std::vector<std::uint32_t> indices_;
};

// Meshes keyed by material name and by the map area (a square cell of the ground) a piece
// falls into. Ordered containers keep the output the same from run to run.
class MeshBatches {
 public:
  explicit MeshBatches(float area_size) : area_size_(area_size) {}

  // The builder of a material for the area holding `at`.
  MeshBuilder& At(const std::string& material, const Vec3& at);

  struct Key {
    std::string material;
    int ax = 0, az = 0;
    bool operator<(const Key& o) const {
      return std::tie(material, ax, az) < std::tie(o.material, o.ax, o.az);
    }
  };
  const std::map<Key, MeshBuilder>& batches() const { return batches_; }

 private:
  float area_size_;
  std::map<Key, MeshBuilder> batches_;
};

}  // namespace content::maps
