#pragma once
// Publishes the per-layer inputs of the terrain on the same object as global shader inputs,
// at creation, for the terrain shader: "_TileScaleX<i>" and "_TileScaleZ<i>" (the terrain's
// width and length over layer i's tile size), "_Bump<i>" (layer i's normal map),
// "_SpecPow<i>" (its shininess) and "_SpecColTerrain".
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class TerrainNormalMap : public engine::Component {
 public:
  std::vector<engine::AssetRef<engine::Texture>> bumpMaps;  // one per layer; may be empty
  std::vector<float> specularPowers;                        // one per layer
  engine::Color specularColor{0.5f, 0.5f, 0.5f, 1};

  void Awake() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("bumpMaps", &TerrainNormalMap::bumpMaps);
    f.Field("specularPowers", &TerrainNormalMap::specularPowers);
    f.Field("specularColor", &TerrainNormalMap::specularColor);
  }
};

}  // namespace game
