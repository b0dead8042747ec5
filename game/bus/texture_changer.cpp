#include "game/bus/texture_changer.h"

#include "engine/core/log.h"
#include "game/profile/level.h"

namespace game {

KB_COMPONENT(TextureChanger)

void TextureChanger::Start() {
  const bool second = SecondTextures(Level::map);
  const auto& asphalt = second ? asphalt1 : asphalt0;
  const auto& grass = second ? grass1 : grass0;
  // A slot left empty in the data keeps the material's own texture rather than blank it.
  auto apply = [&](const engine::AssetRef<engine::Material>& mat,
                   const engine::AssetRef<engine::Texture>& tex, const char* slot) {
    if (!mat.asset) return;
    if (!tex.asset) {
      engine::Log::Warningf("TextureChanger '{}': no {} texture for map {}; '{}' keeps its own",
                            name(), slot, Level::map, mat.path);
      return;
    }
    mat.asset->mainTexture = tex.asset;
  };
  for (const auto& m : asphalt_mats) apply(m, asphalt, second ? "asphalt1" : "asphalt0");
  apply(grass_mat, grass, second ? "grass1" : "grass0");
}

}  // namespace game
