#pragma once
// The materials of the piece templates ("Materials/pieces/<name>.mat"), collected while the
// pieces are built and written once each. Mesh texture coordinates are already in tiles of
// each surface, so every material tiles its texture once per unit.
#include <map>
#include <string>

#include "content/content_writer.h"
#include "content/pieces/mesh_builder.h"
#include "engine/core/math.h"

namespace content::pieces {

struct MaterialSpec {
  std::string shader = "standard";
  engine::Color color = engine::Color::White();
  std::string texture;  // resource path, or none
  float tile = 1;       // metres per texture repeat
  float gloss = 0.15f;
  engine::Color emission{0, 0, 0, 0};  // alpha 0: no emission
};

class MaterialLibrary {
 public:
  // The surface of the material name, made from spec on first use.
  Surface Use(const std::string& name, const MaterialSpec& spec);
  // The façade of a building colour: the nearest façade texture, tinted where the palette
  // colour is not the texture's own.
  Surface Facade(const std::string& colour_name, const engine::Color& colour);
  // A plain painted surface of a colour (one material per distinct name).
  Surface Paint(const std::string& name, const engine::Color& colour, float gloss = 0.15f);
  Surface Glow(const std::string& name, const engine::Color& colour, float strength);

  // Common surfaces of street furniture and landmarks.
  Surface Stone() { return Paint("stone", {0.8f, 0.77f, 0.7f}); }
  Surface Concrete() {
    return Use("concrete",
               MaterialSpec{"standard", engine::Color{0.78f, 0.78f, 0.76f},
                            "Textures/facade_concrete", 12, 0.15f, engine::Color{0, 0, 0, 0}});
  }
  Surface MetalDark() { return Paint("metal_dark", {0.2f, 0.21f, 0.23f}, 0.5f); }
  Surface MetalGrey() { return Paint("metal_grey", {0.6f, 0.62f, 0.64f}, 0.6f); }
  Surface Wood() { return Paint("wood", {0.55f, 0.38f, 0.22f}); }
  Surface Glass() { return Paint("glass_dark", {0.16f, 0.22f, 0.28f}, 0.9f); }
  // Shop windows: glass that reflects the street round the bus (the cube map the bus
  // carries hands it "_Cube").
  Surface ShopWindow() {
    return Use("shop_window",
               MaterialSpec{
                   "reflective", {0.62f, 0.66f, 0.7f, 1}, "", 1, 0.8f, engine::Color{0, 0, 0, 0}});
  }
  Surface White() { return Paint("white", {0.93f, 0.93f, 0.92f}); }
  Surface Red() { return Paint("red", {0.8f, 0.12f, 0.1f}); }
  Surface RoofFlat() {
    return Use("roof_flat", MaterialSpec{"standard", engine::Color{0.8f, 0.8f, 0.8f},
                                         "Textures/roof", 6, 0.15f, engine::Color{0, 0, 0, 0}});
  }
  Surface RoofTiles() {
    return Use("roof_tiles", MaterialSpec{"standard", engine::Color::White(), "Textures/roof_tiles",
                                          4, 0.15f, engine::Color{0, 0, 0, 0}});
  }
  Surface Bark() {
    return Use("bark", MaterialSpec{"standard", engine::Color::White(), "Textures/bark", 2, 0.15f,
                                    engine::Color{0, 0, 0, 0}});
  }
  Surface Leaves(const std::string& name, const engine::Color& colour);

  void WriteAll(ContentWriter& out) const;

 private:
  std::map<std::string, MaterialSpec> specs_;
  std::map<std::string, std::string> nightTextures_;  // material name -> its night picture
};

}  // namespace content::pieces
