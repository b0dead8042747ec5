#pragma once
// A ground laid out as a terrain: its size and the texture layers drawn over it. It draws
// nothing itself; the ground's meshes are drawn by their renderers with the "terrain"
// shader (shader_catalog.h), over texture coordinates that run 0..1 across size.x and
// size.z, and what sets up that shader's inputs reads the layers from here.
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

struct TerrainLayer {
  Vec2 tileSize{15, 15};  // metres covered by one repeat of the layer's texture (x, z)

  template <class F>
  static void Reflect(F& f) {
    f.Field("tileSize", &TerrainLayer::tileSize);
  }
};

class Terrain : public Component {
 public:
  Vec3 size{1000, 600, 1000};  // width (x), height, length (z), metres
  std::vector<TerrainLayer> layers;

  int layerCount() const { return static_cast<int>(layers.size()); }

  template <class F>
  static void Reflect(F& f) {
    f.Field("size", &Terrain::size);
    f.Field("layers", &Terrain::layers);
  }
};

}  // namespace engine
