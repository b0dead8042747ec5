#include "engine/render/gl/gl_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

namespace engine {
namespace {
using gl::FlipRows;
using gl::MeshEntry;
using gl::Program;
using gl::TargetEntry;

const std::map<std::string, Material::Property>& Defaults() {
  static const std::map<std::string, Material::Property> d = {
      {"_MainTex_ST", Color(1, 1, 0, 0)},
      {"_EmissionColor", Color(0, 0, 0, 0)},
      {"_Cutoff", 0.5f},
      {"_Reflectivity", 0.5f},
      {"_Glossiness", 0.0f},
      {"_TopColor", Color(0.27f, 0.52f, 0.86f, 1)},
      {"_HorizonColor", Color(0.74f, 0.84f, 0.93f, 1)},
      {"_GroundColor", Color(0.40f, 0.39f, 0.37f, 1)},
      {"_SunSize", 0.035f},
      {"_ProjMatrix", Mat4(1.0f)},
  };
  return d;
}

class GlBackend final : public RenderBackend {
 public:
  GlBackend(Window& window, const RenderOptions& options) : window_(window), options_(options) {}
  ~GlBackend() override;

  bool Init(std::string& why);

  bool hasGpu() const override { return true; }
  int screenWidth() const override { return window_.width(); }
  int screenHeight() const override { return window_.height(); }
  void BeginFrame() override;
  void RenderPass(const CameraPass& pass) override;
  void DrawOverlay(const OverlayGeometry& overlay) override;
  void EndFrame() override;
  std::shared_ptr<Texture> ReadScreen() override;
  std::shared_ptr<Texture> ReadTexture(const RenderTexture& texture, int face) override;
  void Finish() override { glFinish(); }

 private:
  Program* ProgramFor(const ShaderInfo& s);
  bool BuildProgram(Program& p, const char* vs, const char* fs, const std::string& defines,
                    const char* what);
  void EnsureScreen();
  void RenderShadowMap(const ShadowData& shadow);
  void DrawSky(const CameraPass& pass);
  void Draw(const DrawItem& d, const CameraPass& pass);
  void SetPassUniforms(Program& p, const CameraPass& pass);
  void SetMaterialUniforms(Program& p, const Material& m);
  void SetBlend(BlendMode mode);
  const Material::Property* Global(const std::string& name) const {
    if (!globals_) return nullptr;
    const auto it = globals_->find(name);
    return it == globals_->end() ? nullptr : &it->second;
  }

  Window& window_;
  RenderOptions options_;
  std::int64_t passSerial_ = 0;
  const RenderTexture* passTarget_ = nullptr;  // the target of the pass being drawn
  const std::map<std::string, Material::Property>* globals_ = nullptr;

  std::map<std::string, std::unique_ptr<Program>> programs_;
  Program sky_, depth_, overlay_;
  gl::Resources res_;

  GLuint skyVao_ = 0, skyVbo_ = 0;
  GLuint overlayVao_ = 0, overlayVbo_ = 0;
  GLuint screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
  int screenW_ = 0, screenH_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  Mat4 shadowMatrix_{1.0f};
  float shadowTexelUv_ = 0, shadowTexelWorld_ = 0;
  bool shadowOn_ = false;

  Program* lastProgram_ = nullptr;
  const Material* lastMaterial_ = nullptr;
  bool reportedError_ = false;
};

GlBackend::~GlBackend() {
  programs_.clear();
  const GLuint textures[] = {screenColor_, shadowTex_};
  glDeleteTextures(2, textures);
  const GLuint buffers[] = {skyVbo_, overlayVbo_};
  glDeleteBuffers(2, buffers);
  const GLuint vaos[] = {skyVao_, overlayVao_};
  glDeleteVertexArrays(2, vaos);
  glDeleteFramebuffers(1, &screenFbo_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteRenderbuffers(1, &screenDepth_);
}

bool GlBackend::BuildProgram(Program& p, const char* vs, const char* fs, const std::string& defines,
                             const char* what) {
  std::string why;
  const std::string head = gl::ShaderPrelude(false) + defines;
  if (p.Build(head + vs, head + fs, why)) return true;
  Log::Error(std::string("Renderer: cannot build the '") + what + "' program: " + why);
  return false;
}

bool GlBackend::Init(std::string& why) {
  if (!BuildProgram(sky_, gl::kSkyVertex, gl::kSkyFragment, "", "sky") ||
      !BuildProgram(depth_, gl::kDepthVertex, gl::kDepthFragment, "", "shadow") ||
      !BuildProgram(overlay_, gl::kOverlayVertex, gl::kOverlayFragment, "", "overlay") ||
      !ProgramFor(StandardShader())) {
    why = "the renderer's GL programs do not build on this context";
    return false;
  }
  res_.Init();

  // Shadow map: a depth texture compared in the shader (1 texel until shadows are drawn).
  shadowSize_ = options_.shadows ? std::clamp(options_.shadowMapSize, 16, 8192) : 1;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  const float tri[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &skyVbo_);
  glBindVertexArray(skyVao_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(tri), tri, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  const GLsizei stride = sizeof(OverlayVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
  glBindVertexArray(0);

  EnsureScreen();
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    why = "the screen framebuffer is incomplete";
    return false;
  }
  return true;
}

// ---- resources -------------------------------------------------------------------------

Program* GlBackend::ProgramFor(const ShaderInfo& s) {
  const std::string name(s.name);
  if (auto it = programs_.find(name); it != programs_.end()) return it->second.get();
  std::string defines;
  if (s.lit) defines += "#define LIT\n";
  if (s.blend == BlendMode::Cutout) defines += "#define CUTOUT\n";
  if (s.blend == BlendMode::Additive) defines += "#define ADDITIVE\n";
  if (name == "mirror") defines += "#define MIRROR\n";
  if (name == "reflective") defines += "#define CUBE\n";
  if (name == "planar_reflective") defines += "#define PLANAR\n";
  if (name == "terrain") defines += "#define TERRAIN\n";
  auto p = std::make_unique<Program>();
  if (!BuildProgram(*p, gl::kSceneVertex, gl::kSceneFragment, defines, name.c_str())) {
    programs_[name] = nullptr;
    return nullptr;
  }
  Program* raw = p.get();
  programs_[name] = std::move(p);
  return raw;
}

void GlBackend::EnsureScreen() {
  const int w = std::max(window_.width(), 1), h = std::max(window_.height(), 1);
  if (screenFbo_ && w == screenW_ && h == screenH_) {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    return;
  }
  screenW_ = w;
  screenH_ = h;
  if (!screenFbo_) {
    glGenFramebuffers(1, &screenFbo_);
    glGenTextures(1, &screenColor_);
    glGenRenderbuffers(1, &screenDepth_);
  }
  glBindTexture(GL_TEXTURE_2D, screenColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
}

// ---- frame -----------------------------------------------------------------------------

void GlBackend::BeginFrame() {
  res_.BeginFrame();
  EnsureScreen();
  glViewport(0, 0, screenW_, screenH_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::SetBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
    case BlendMode::Cutout:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      glDepthMask(GL_FALSE);
      break;
  }
}

void GlBackend::RenderShadowMap(const ShadowData& shadow) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depth_.id());
  glUniformMatrix4fv(depth_.loc.viewProj, 1, GL_FALSE, &shadow.viewProjection[0][0]);
  for (const DrawItem& d : shadow.casters) {
    MeshEntry& e = res_.MeshFor(*d.mesh);
    if (d.submesh < 0 || static_cast<size_t>(d.submesh) >= e.ranges.size()) continue;
    glBindVertexArray(e.vao);
    glUniformMatrix4fv(depth_.loc.model, 1, GL_FALSE, &d.model[0][0]);
    const auto [first, count] = e.ranges[static_cast<size_t>(d.submesh)];
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * 4));
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  lastProgram_ = nullptr;
  // From world space to the shadow map's texture coordinates and depth.
  const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  shadowMatrix_ = bias * shadow.viewProjection;
  shadowTexelUv_ = 1.0f / static_cast<float>(shadowSize_);
  shadowTexelWorld_ = shadow.texel;
}

void GlBackend::RenderPass(const CameraPass& pass) {
  ++passSerial_;
  lastMaterial_ = nullptr;
  lastProgram_ = nullptr;
  globals_ = pass.globals;
  passTarget_ = pass.target;
  shadowOn_ = pass.lighting.shadow.enabled && shadowSize_ > 1;
  if (shadowOn_) RenderShadowMap(pass.lighting.shadow);

  int w = screenW_, h = screenH_;
  if (pass.target) {
    TargetEntry& t = res_.TargetFor(*pass.target);
    glBindFramebuffer(GL_FRAMEBUFFER,
                      t.fbo[static_cast<size_t>(t.cube ? std::clamp(pass.face, 0, 5) : 0)]);
    w = t.width;
    h = t.height;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  }
  const int vx = static_cast<int>(pass.rect.x * static_cast<float>(w));
  const int vy = static_cast<int>(pass.rect.y * static_cast<float>(h));
  const int vw = std::max(1, static_cast<int>(pass.rect.z * static_cast<float>(w)));
  const int vh = std::max(1, static_cast<int>(pass.rect.w * static_cast<float>(h)));
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  const Color& bg = pass.background;
  switch (pass.clear) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  if (pass.clear == CameraClearFlags::Skybox && pass.sky) DrawSky(pass);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // A view with a reflection in it (a mirror's camera, a cube face) turns windings over.
  glFrontFace(glm::determinant(glm::mat3(pass.view)) > 0 ? GL_CCW : GL_CW);
  for (const std::uint32_t i : pass.opaqueOrder) Draw(pass.opaque[i], pass);
  for (const std::uint32_t i : pass.transparentOrder) Draw(pass.transparent[i], pass);

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glViewport(0, 0, screenW_, screenH_);
}

void GlBackend::DrawSky(const CameraPass& pass) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(sky_.id());
  lastProgram_ = nullptr;
  lastMaterial_ = nullptr;
  const Mat4 inv = glm::inverse(pass.projection * pass.view);
  glUniformMatrix4fv(sky_.loc.invViewProj, 1, GL_FALSE, &inv[0][0]);
  glUniform3fv(sky_.loc.cameraPos, 1, &pass.position[0]);
  const Vec3 sunDir = pass.lighting.hasSun ? pass.lighting.sunDirection : Vec3(0, -1, 0);
  const Vec3 sunColor = pass.lighting.hasSun ? pass.lighting.sunColor : Vec3(0);
  glUniform3fv(sky_.loc.sunDir, 1, &sunDir[0]);
  glUniform3fv(sky_.loc.sunColor, 1, &sunColor[0]);
  glUniform1f(sky_.loc.hasMainTex, pass.sky->mainTexture ? 1.0f : 0.0f);
  const auto& L = pass.lighting;
  const Vec3 fog(L.fogColor.r, L.fogColor.g, L.fogColor.b);
  const float farFog = L.fogDensity * pass.farClip;
  glUniform3fv(sky_.loc.fogColor, 1, &fog[0]);
  glUniform1f(sky_.loc.horizonFog, L.fog ? 1.0f - std::exp(-farFog * farFog) : 0.0f);
  SetMaterialUniforms(sky_, *pass.sky);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  lastMaterial_ = nullptr;
}

void GlBackend::SetPassUniforms(Program& p, const CameraPass& pass) {
  p.passSerial = passSerial_;
  const auto& L = pass.lighting;
  const Mat4 vp = pass.projection * pass.view;
  glUniformMatrix4fv(p.loc.viewProj, 1, GL_FALSE, &vp[0][0]);
  glUniform3fv(p.loc.cameraPos, 1, &pass.position[0]);
  const Vec3 fog(L.fogColor.r, L.fogColor.g, L.fogColor.b);
  glUniform3fv(p.loc.fogColor, 1, &fog[0]);
  glUniform1f(p.loc.fogDensity, L.fog ? L.fogDensity : 0.0f);
  glUniformMatrix4fv(p.loc.shadowMatrix, 1, GL_FALSE, &shadowMatrix_[0][0]);
  glUniform1f(p.loc.shadowNormalOffset, shadowOn_ ? shadowTexelWorld_ * 1.5f : 0.0f);
  if (p.loc.sunDir < 0) return;  // unlit
  const Vec3 sunColor = L.hasSun ? L.sunColor : Vec3(0);
  glUniform3fv(p.loc.sunDir, 1, &L.sunDirection[0]);
  glUniform3fv(p.loc.sunColor, 1, &sunColor[0]);
  const Vec3 ambient(L.ambient.r, L.ambient.g, L.ambient.b);
  glUniform3fv(p.loc.ambient, 1, &ambient[0]);
  glUniform1f(p.loc.shadowStrength, shadowOn_ ? 0.85f : 0.0f);
  glUniform1f(p.loc.shadowTexel, shadowTexelUv_);
  glActiveTexture(GL_TEXTURE0 + gl::kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);

  const int points = std::min(static_cast<int>(L.points.size()), gl::kMaxPointLights);
  std::array<Vec4, gl::kMaxPointLights> pos{}, col{}, spot{};
  for (int i = 0; i < points; ++i) {
    const PointLightData& l = L.points[static_cast<size_t>(i)];
    pos[static_cast<size_t>(i)] = Vec4(l.position, l.range);
    col[static_cast<size_t>(i)] = Vec4(l.color, 1);
    spot[static_cast<size_t>(i)] = Vec4(l.direction, l.spotCos);
  }
  glUniform1i(p.loc.pointCount, points);
  if (points > 0) {
    glUniform4fv(p.loc.pointPos, points, &pos[0][0]);
    glUniform4fv(p.loc.pointColor, points, &col[0][0]);
    glUniform4fv(p.loc.spotDir, points, &spot[0][0]);
  }
  const int projs = std::min(static_cast<int>(L.projectors.size()), gl::kMaxProjectors);
  glUniform1i(p.loc.projCount, projs);
  for (int i = 0; i < gl::kMaxProjectors; ++i) {
    glActiveTexture(GL_TEXTURE0 + gl::kProjectorUnit + i);
    glBindTexture(GL_TEXTURE_2D,
                  i < projs
                      ? res_.TextureFor(L.projectors[static_cast<size_t>(i)].cookie, GL_SAMPLER_2D)
                      : res_.white());
  }
  if (projs > 0) {
    std::array<Mat4, gl::kMaxProjectors> m{};
    std::array<Vec4, gl::kMaxProjectors> c{}, ps{};
    for (int i = 0; i < projs; ++i) {
      const ProjectorData& d = L.projectors[static_cast<size_t>(i)];
      m[static_cast<size_t>(i)] = d.viewProjection;
      c[static_cast<size_t>(i)] = Vec4(d.color, 1);
      ps[static_cast<size_t>(i)] = Vec4(d.position, d.farClip);
    }
    glUniformMatrix4fv(p.loc.projMatrix, projs, GL_FALSE, &m[0][0][0]);
    glUniform4fv(p.loc.projColor, projs, &c[0][0]);
    glUniform4fv(p.loc.projPos, projs, &ps[0][0]);
  }
}

void GlBackend::SetMaterialUniforms(Program& p, const Material& m) {
  for (const gl::MaterialUniform& u : p.material) {
    const Material::Property* v = nullptr;
    Material::Property own;
    if (u.name == "_Color") {
      own = m.color;
      v = &own;
    } else if (u.name == "_MainTex") {
      own = m.mainTexture;
      v = &own;
    } else if (auto it = m.properties.find(u.name); it != m.properties.end()) {
      v = &it->second;
    } else if (const Material::Property* g = Global(u.name)) {
      v = g;
    } else if (auto d = Defaults().find(u.name); d != Defaults().end()) {
      v = &d->second;
    }
    switch (u.type) {
      case GL_FLOAT: {
        float f = 0;
        if (v && std::holds_alternative<float>(*v)) f = std::get<float>(*v);
        glUniform1f(u.location, f);
        break;
      }
      case GL_FLOAT_VEC4:
      case GL_FLOAT_VEC3: {
        Color c(0, 0, 0, 0);
        if (v && std::holds_alternative<Color>(*v)) c = std::get<Color>(*v);
        if (u.type == GL_FLOAT_VEC4)
          glUniform4f(u.location, c.r, c.g, c.b, c.a);
        else
          glUniform3f(u.location, c.r, c.g, c.b);
        break;
      }
      case GL_FLOAT_MAT4: {
        Mat4 mat(1.0f);
        if (v && std::holds_alternative<Mat4>(*v)) mat = std::get<Mat4>(*v);
        glUniformMatrix4fv(u.location, 1, GL_FALSE, &mat[0][0]);
        break;
      }
      case GL_SAMPLER_2D:
      case GL_SAMPLER_CUBE: {
        std::shared_ptr<Texture> t;
        if (v && std::holds_alternative<std::shared_ptr<Texture>>(*v))
          t = std::get<std::shared_ptr<Texture>>(*v);
        // The pass's own target cannot be read while it is drawn into (a road seen in its
        // own reflection): it reads as unset.
        if (t && passTarget_ && t.get() == passTarget_) t = nullptr;
        glActiveTexture(GL_TEXTURE0 + u.unit);
        if (t || u.type == GL_SAMPLER_CUBE)
          glBindTexture(u.type == GL_SAMPLER_CUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D,
                        res_.TextureFor(t, u.type));
        else
          glBindTexture(GL_TEXTURE_2D, u.unset == gl::MaterialUniform::Unset::Clear ? res_.clear()
                                       : u.unset == gl::MaterialUniform::Unset::FlatNormal
                                           ? res_.flatNormal()
                                           : res_.white());
        break;
      }
      default:
        break;
    }
  }
}

void GlBackend::Draw(const DrawItem& d, const CameraPass& pass) {
  Program* p = ProgramFor(*d.shader);
  if (!p) p = ProgramFor(StandardShader());
  if (!p) return;
  if (p != lastProgram_) {
    glUseProgram(p->id());
    lastProgram_ = p;
    lastMaterial_ = nullptr;
  }
  if (p->passSerial != passSerial_) SetPassUniforms(*p, pass);
  if (d.material != lastMaterial_) {
    SetMaterialUniforms(*p, *d.material);
    lastMaterial_ = d.material;
  }
  glUniformMatrix4fv(p->loc.model, 1, GL_FALSE, &d.model[0][0]);
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
  glUniformMatrix3fv(p->loc.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
  glUniform1f(p->loc.receiveShadows, d.receiveShadows ? 1.0f : 0.0f);
  glUniform1i(p->loc.projMask, static_cast<GLint>(d.projectorMask & 0xF));
  SetBlend(d.shader->blend);
  const bool twoSided = d.shader->doubleSided || d.material->GetFloat("_Cull", 2) == 0;
  if (twoSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);

  const auto& tris = d.mesh->GetTriangles(d.submesh);
  if (tris.empty()) return;
  if (d.streamed) {
    res_.BindStreamed(*d.mesh, d.submesh);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(tris.size()), GL_UNSIGNED_INT, nullptr);
    return;
  }
  MeshEntry& e = res_.MeshFor(*d.mesh);
  if (static_cast<size_t>(d.submesh) >= e.ranges.size()) return;
  glBindVertexArray(e.vao);
  const auto [first, count] = e.ranges[static_cast<size_t>(d.submesh)];
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(first * 4));
}

void GlBackend::DrawOverlay(const OverlayGeometry& overlay) {
  EnsureScreen();
  if (overlay.vertices.empty()) return;
  glViewport(0, 0, screenW_, screenH_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glUseProgram(overlay_.id());
  lastProgram_ = nullptr;
  glUniform2f(overlay_.loc.screen, static_cast<float>(screenW_), static_cast<float>(screenH_));
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(overlay.vertices.size() * sizeof(OverlayVertex)),
               overlay.vertices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const OverlayBatch& b : overlay.batches) {
    if (b.clip) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(b.clipX, screenH_ - b.clipY - b.clipH, b.clipW, b.clipH);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, res_.TextureFor(b.texture, GL_SAMPLER_2D));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex),
                 static_cast<GLsizei>(b.vertexCount));
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void GlBackend::EndFrame() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, screenW_, screenH_, 0, 0, screenW_, screenH_, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  if (const GLenum err = glGetError(); err != GL_NO_ERROR && !reportedError_) {
    reportedError_ = true;
    Log::Error("Renderer: OpenGL error " + std::to_string(err) + " in this frame (reported once)");
  }
  window_.Present();
}

std::shared_ptr<Texture> GlBackend::ReadScreen() {
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  std::vector<std::uint8_t> raw(static_cast<size_t>(screenW_) * static_cast<size_t>(screenH_) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, screenW_, screenH_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  auto rows = FlipRows(raw.data(), screenW_, screenH_);
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;  // the screen is opaque
  return std::make_shared<Texture>(screenW_, screenH_, std::move(rows));
}

std::shared_ptr<Texture> GlBackend::ReadTexture(const RenderTexture& texture, int face) {
  TargetEntry& t = res_.TargetFor(texture);
  glBindFramebuffer(GL_FRAMEBUFFER,
                    t.fbo[static_cast<size_t>(t.cube ? std::clamp(face, 0, 5) : 0)]);
  std::vector<std::uint8_t> raw(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  return std::make_shared<Texture>(t.width, t.height, FlipRows(raw.data(), t.width, t.height));
}

}  // namespace

std::unique_ptr<RenderBackend> CreateGlBackend(Window& window, const RenderOptions& options) {
  auto b = std::make_unique<GlBackend>(window, options);
  std::string why;
  if (!b->Init(why)) {
    Log::Error("Renderer: " + why + "; nothing will be drawn");
    return nullptr;
  }
  Log::Info("Renderer: " + window.description());
  return b;
}

}  // namespace engine
