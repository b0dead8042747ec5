#pragma once
// One linked GL program with the locations of the engine's uniforms and the list of the
// material properties it reads ("_Name" uniforms), each with its texture unit.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

// Material textures take units from 0 (a terrain reads nine); the engine's own come last,
// within the 16 units every GL 3.3 and GLES 3.0 context has.
inline constexpr int kShadowUnit = 11;
inline constexpr int kProjectorUnit = 12;  // 12..15

struct MaterialUniform {
  std::string name;
  GLint location = -1;
  GLenum type = 0;
  int unit = -1;  // samplers
  // What a sampler shows when the material and the globals give it no texture.
  enum class Unset { White, Clear, FlatNormal } unset = Unset::White;
};

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False with the compiler's or linker's log in why.
  bool Build(const std::string& vertex, const std::string& fragment, std::string& why);
  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  struct Locations {
    GLint model = -1, normalMatrix = -1, viewProj = -1, cameraPos = -1;
    GLint sunDir = -1, sunColor = -1, ambient = -1, fogColor = -1, fogDensity = -1;
    GLint shadowMatrix = -1, shadowNormalOffset = -1, shadowStrength = -1, shadowTexel = -1;
    GLint receiveShadows = -1;
    GLint pointCount = -1, pointPos = -1, pointColor = -1, spotDir = -1;
    GLint projCount = -1, projMask = -1, projMatrix = -1, projColor = -1, projPos = -1;
    GLint invViewProj = -1, hasMainTex = -1, screen = -1, horizonFog = -1;
  } loc;
  std::vector<MaterialUniform> material;
  std::int64_t passSerial = -1;  // the pass whose uniforms were last set

 private:
  GLuint id_ = 0;
};

}  // namespace engine::gl
