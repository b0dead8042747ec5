#pragma once
// What the garage backdrop's builders share: its materials ("Materials/Garage/<name>"), each
// written once on first use, its meshes ("Meshes/Garage/<name>") and its generated
// textures ("Textures/Garage/...").
#include <set>
#include <string>
#include <vector>

#include "content/content_writer.h"
#include "content/pieces/mesh_builder.h"
#include "engine/assets/json.h"
#include "engine/core/math.h"

namespace content::scenes::garage {

using engine::Json;
using pieces::MeshBuilder;
using pieces::Surface;
using pieces::Vec3;

inline constexpr const char* kFloorTexture = "Textures/Garage/concrete_floor";
inline constexpr const char* kTurntableTexture = "Textures/Garage/turntable_top";
inline constexpr const char* kSignTexture = "Textures/Garage/depot_sign";
inline constexpr const char* kShutterTexture = "Textures/Garage/door_shutter";

// Metres one repeat of the floor texture covers (a slab between joints).
inline constexpr float kFloorTile = 6;
// Metres one repeat of the shutter texture covers (eight slats).
inline constexpr float kShutterTile = 1.2f;

// Writes the four textures above.
void WriteGarageTextures(ContentWriter& out);

class GarageKit {
 public:
  explicit GarageKit(ContentWriter& out) : out_(out) {}
  ContentWriter& out() { return out_; }

  // A plain painted surface.
  Surface Paint(const std::string& name, const engine::Color& colour, float gloss = 0.15f);
  // A textured surface; tile is the metres one repeat covers (the meshes' texture
  // coordinates are in repeats already).
  Surface Textured(const std::string& name, const std::string& texture, const engine::Color& tint,
                   float tile, float gloss = 0.15f);
  // A surface that glows in its own colour times strength (lamps, daylit glass).
  Surface Glow(const std::string& name, const engine::Color& colour, float strength);

  // Writes builder's mesh and returns the MeshFilter and MeshRenderer that draw it.
  std::vector<Json> Mesh(const std::string& name, const MeshBuilder& builder, bool isStatic,
                         bool castShadows = true);
  // An object drawing builder's mesh, written as mesh.
  Json MeshObject(const std::string& name, const std::string& mesh, const MeshBuilder& builder,
                  bool isStatic, bool castShadows = true);

 private:
  void WriteMaterial(const std::string& name, const Json& material);

  ContentWriter& out_;
  std::set<std::string> written_;
};

// Rounded so that files read cleanly and stay stable.
double R(float v);
Json V(const Vec3& v);
Json C(const engine::Color& c);

// The hall around the turntable: floor and its paint, walls, doors and windows, roof,
// lamps and the depot's odds and ends. All static.
Json Hall(GarageKit& kit);

}  // namespace content::scenes::garage
