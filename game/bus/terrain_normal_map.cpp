#include "game/bus/terrain_normal_map.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/terrain.h"

namespace game {

KB_COMPONENT(TerrainNormalMap)

void TerrainNormalMap::Awake() {
  // Without a renderer there is no shader to set up.
  if (!engine::RenderSystem::Current()) return;
  const engine::Terrain* terrain = object().GetComponent<engine::Terrain>();
  if (!terrain) {
    engine::Log::Errorf("TerrainNormalMap '{}': no Terrain on the object; nothing is set up",
                        name());
    return;
  }
  for (int i = 0; i < terrain->layerCount(); ++i) {
    const engine::Vec2 tile = terrain->layers[static_cast<size_t>(i)].tileSize;
    engine::Log::Info("TerrainNormalMap: layer " + std::to_string(i) + " tile width " +
                      std::to_string(tile.x));
    // A layer without a tile size cannot be tiled; the shader then leaves it out.
    if (tile.x <= 0 || tile.y <= 0) {
      engine::Log::Warningf("TerrainNormalMap '{}': layer {} has tile size {} x {}; left out",
                            name(), i, tile.x, tile.y);
      continue;
    }
    const std::string n = std::to_string(i);
    engine::Shader::SetGlobalFloat("_TileScaleX" + n, terrain->size.x / tile.x);
    engine::Shader::SetGlobalFloat("_TileScaleZ" + n, terrain->size.z / tile.y);
  }
  for (size_t i = 0; i < bumpMaps.size(); ++i)
    if (bumpMaps[i].asset)
      engine::Shader::SetGlobalTexture("_Bump" + std::to_string(i), bumpMaps[i].asset);
  for (size_t i = 0; i < specularPowers.size(); ++i)
    engine::Shader::SetGlobalFloat("_SpecPow" + std::to_string(i), specularPowers[i]);
  engine::Shader::SetGlobalColor("_SpecColTerrain", specularColor);
}

}  // namespace game
