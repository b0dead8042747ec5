#include "engine/render/shader_catalog.h"

#include <array>

#include "engine/assets/asset.h"

namespace engine {
namespace {
constexpr std::array<ShaderInfo, 14> kShaders = {{
    {"standard", BlendMode::Opaque, true, false},
    {"cutout", BlendMode::Cutout, true, false},
    {"transparent", BlendMode::Alpha, true, false},
    {"reflective", BlendMode::Opaque, true, false, false, true},
    {"unlit", BlendMode::Opaque, false, false},
    {"unlit_transparent", BlendMode::Alpha, false, false},
    {"additive", BlendMode::Additive, false, false},
    {"particles", BlendMode::Alpha, false, true},
    {"particles_additive", BlendMode::Additive, false, true},
    {"mirror", BlendMode::Opaque, false, false, true, false},
    {"planar_reflective", BlendMode::Opaque, true, false, true, false},
    {"terrain", BlendMode::Opaque, true, false},
    {"text", BlendMode::Alpha, false, true},
    {"sky", BlendMode::Opaque, false, true},
}};
}  // namespace

const ShaderInfo* FindShader(std::string_view name) {
  for (const ShaderInfo& s : kShaders)
    if (s.name == name) return &s;
  return nullptr;
}

const ShaderInfo& StandardShader() {
  return kShaders[0];
}

bool MaterialReads(const Material& material, std::string_view property) {
  if (material.properties.count(std::string(property)) > 0) return true;
  const ShaderInfo* s = FindShader(material.shader);
  if (!s) return false;
  if (property == "_ReflectionTex" || property == "_ProjMatrix") return s->planarReflection;
  if (property == "_Cube") return s->cubeReflection;
  return false;
}

}  // namespace engine
