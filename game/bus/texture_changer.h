#pragma once
// Picks the asphalt and grass textures that suit the chosen city map, on the shared road and
// grass materials, before the first frame: maps 1 and 2 take the second pair, every other
// map the first. The materials are shared assets, so every surface drawn with them changes.
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/reflection.h"
#include "engine/core/component.h"

namespace game {

class TextureChanger : public engine::Component {
 public:
  engine::AssetRef<engine::Texture> asphalt0;
  engine::AssetRef<engine::Texture> asphalt1;
  engine::AssetRef<engine::Texture> grass0;
  engine::AssetRef<engine::Texture> grass1;
  std::vector<engine::AssetRef<engine::Material>> asphalt_mats;  // the road materials
  engine::AssetRef<engine::Material> grass_mat;

  // Whether map takes the second pair of textures.
  static bool SecondTextures(int map) { return map == 1 || map == 2; }

  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("asphalt0", &TextureChanger::asphalt0);
    f.Field("asphalt1", &TextureChanger::asphalt1);
    f.Field("grass0", &TextureChanger::grass0);
    f.Field("grass1", &TextureChanger::grass1);
    f.Field("asphalt_mats", &TextureChanger::asphalt_mats);
    f.Field("grass_mat", &TextureChanger::grass_mat);
  }
};

}  // namespace game
