#pragma once
// The shaders a material can name, and how each draws. The GPU programs behind them live
// in the GL backend; this table is what the scene side needs (queues, blending, shadows).
//
//   standard            lit by sun, ambient, point lights and projectors; shadows; fog
//   cutout              standard, discarding texels with alpha below "_Cutoff" (0.5)
//   transparent         standard, alpha blended
//   reflective          standard, mixing in the cube texture "_Cube" by "_Reflectivity"
//   unlit               colour × texture × vertex colour, fogged
//   unlit_transparent   unlit, alpha blended
//   additive            unlit, added to what is behind (glows, flares, lit lamps' halos)
//   particles           unlit, alpha blended, double sided
//   particles_additive  unlit, additive, double sided
//   mirror              shows "_ReflectionTex" projected through "_ProjMatrix", tinted
//   planar_reflective   standard, darkened and showing the planar reflection
//                       "_ReflectionTex" of the view being drawn, by "_Reflectivity", more
//                       at grazing angles (wet roads); as standard while none is set
//   terrain             standard over up to four texture layers: "_MainTex" and "_Splat1"
//                       to "_Splat3", blended in where the vertex colour's red, green or
//                       blue falls below 1 (white is layer 0 alone); layer i is tiled by the
//                       global inputs "_TileScaleX<i>" and "_TileScaleZ<i>" over the mesh's
//                       0..1 texture coordinates, bumped by "_Bump<i>" (a normal map; flat
//                       when unset) and shines by "_SpecPow<i>" (0..1, none at 0) in the
//                       colour "_SpecColTerrain"
//   text                unlit, alpha blended, double sided (3D labels)
//   sky                 the sky behind everything: "_TopColor", "_HorizonColor",
//                       "_GroundColor", "_SunSize", or a panorama in the main texture
//
// Properties every drawing shader reads: the material colour ("_Color"), main texture
// ("_MainTex"), "_MainTex_ST" (tiling xy, offset zw), "_EmissionColor" (lit lamps glow
// with it), "_Glossiness" (0..1, a sun highlight for wet roads), "_Cull" (0: double sided).
// A property a material does not set is taken from the global shader inputs (Shader::
// SetGlobal...), else from the shader's default.
#include <string_view>

namespace engine {

class Material;

enum class BlendMode { Opaque, Cutout, Alpha, Additive };

struct ShaderInfo {
  std::string_view name;
  BlendMode blend = BlendMode::Opaque;
  bool lit = true;
  bool doubleSided = false;
  bool planarReflection = false;  // reads "_ReflectionTex" (and "_ProjMatrix")
  bool cubeReflection = false;    // reads "_Cube"
  bool transparent() const { return blend == BlendMode::Alpha || blend == BlendMode::Additive; }
};

// Null when the name is not a known shader.
const ShaderInfo* FindShader(std::string_view name);
const ShaderInfo& StandardShader();
// The material sets the property, or its shader reads it: a mirror hands its texture only
// to the materials that show it ("_ReflectionTex", "_ProjMatrix"), a cube map likewise
// ("_Cube").
bool MaterialReads(const Material& material, std::string_view property);

}  // namespace engine
