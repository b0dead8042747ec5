#include "engine/render/gl/gl_program.h"

#include "engine/render/gl/gl_shaders.h"

namespace engine::gl {
namespace {

GLuint Compile(GLenum type, const std::string& src, std::string& why) {
  const GLuint s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    why = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(const std::string& vertex, const std::string& fragment, std::string& why) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, why);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, why);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetProgramInfoLog(id_, len, nullptr, log.data());
    why = "link: " + log;
    return false;
  }

  loc.model = Uniform("u_model");
  loc.normalMatrix = Uniform("u_normalMatrix");
  loc.viewProj = Uniform("u_viewProj");
  loc.cameraPos = Uniform("u_cameraPos");
  loc.sunDir = Uniform("u_sunDir");
  loc.sunColor = Uniform("u_sunColor");
  loc.ambient = Uniform("u_ambient");
  loc.fogColor = Uniform("u_fogColor");
  loc.fogDensity = Uniform("u_fogDensity");
  loc.shadowMatrix = Uniform("u_shadowMatrix");
  loc.shadowNormalOffset = Uniform("u_shadowNormalOffset");
  loc.shadowStrength = Uniform("u_shadowStrength");
  loc.shadowTexel = Uniform("u_shadowTexel");
  loc.receiveShadows = Uniform("u_receiveShadows");
  loc.pointCount = Uniform("u_pointCount");
  loc.pointPos = Uniform("u_pointPos");
  loc.pointColor = Uniform("u_pointColor");
  loc.spotDir = Uniform("u_spotDir");
  loc.projCount = Uniform("u_projCount");
  loc.projMask = Uniform("u_projMask");
  loc.projMatrix = Uniform("u_projMatrix");
  loc.projColor = Uniform("u_projColor");
  loc.projPos = Uniform("u_projPos");
  loc.invViewProj = Uniform("u_invViewProj");
  loc.hasMainTex = Uniform("u_hasMainTex");
  loc.screen = Uniform("u_screen");
  loc.horizonFog = Uniform("u_horizonFog");

  // Samplers get fixed units once: material textures from 0, then the engine's own.
  glUseProgram(id_);
  if (const GLint s = Uniform("u_shadowMap"); s >= 0) glUniform1i(s, kShadowUnit);
  for (int i = 0; i < kMaxProjectors; ++i) {
    const std::string name = "u_projTex" + std::to_string(i);
    if (const GLint s = Uniform(name.c_str()); s >= 0) glUniform1i(s, kProjectorUnit + i);
  }
  if (const GLint s = Uniform("u_texture"); s >= 0) glUniform1i(s, 0);
  GLint count = 0;
  glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[128];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(id_, static_cast<GLuint>(i), sizeof(name), &len, &size, &type, name);
    if (len <= 0 || name[0] != '_') continue;
    MaterialUniform u;
    u.name.assign(name, static_cast<size_t>(len));
    u.location = glGetUniformLocation(id_, name);
    u.type = type;
    if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE) {
      u.unit = unit++;
      glUniform1i(u.location, u.unit);
      // No reflection adds nothing (and reads as no coverage); no bump map leaves the
      // surface flat.
      if (u.name == "_ReflectionTex") u.unset = MaterialUniform::Unset::Clear;
      if (u.name.rfind("_Bump", 0) == 0) u.unset = MaterialUniform::Unset::FlatNormal;
    }
    material.push_back(std::move(u));
  }
  glUseProgram(0);
  return true;
}

}  // namespace engine::gl
