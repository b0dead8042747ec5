#include "engine/render/gl/gl_resources.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/log.h"

namespace engine::gl {
namespace {

std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Interleave(const Mesh& m, std::vector<GpuVertex>& out) {
  const size_t n = m.vertexCount();
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    GpuVertex& v = out[i];
    const Vec3& p = m.vertices()[i];
    const Vec3 nrm = i < m.normals().size() ? m.normals()[i] : Vec3(0, 1, 0);
    const Vec2 t = i < m.uv().size() ? m.uv()[i] : Vec2(0);
    const Color c = i < m.colors().size() ? m.colors()[i] : Color::White();
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    v.normal[0] = nrm.x, v.normal[1] = nrm.y, v.normal[2] = nrm.z;
    v.uv[0] = t.x, v.uv[1] = t.y;
    v.color[0] = Byte(c.r), v.color[1] = Byte(c.g), v.color[2] = Byte(c.b), v.color[3] = Byte(c.a);
  }
}

}  // namespace

void SetupVertexLayout() {
  const GLsizei stride = sizeof(GpuVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GpuVertex, color)));
}

// Rows of an RGBA image, last first (GL's rows go bottom up).
std::vector<std::uint8_t> FlipRows(const std::uint8_t* src, int w, int h) {
  std::vector<std::uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(out.data() + static_cast<size_t>(h - 1 - y) * row,
                src + static_cast<size_t>(y) * row, row);
  return out;
}

Resources::~Resources() {
  for (auto& [id, e] : meshes_) {
    glDeleteVertexArrays(1, &e.vao);
    glDeleteBuffers(1, &e.vbo);
    glDeleteBuffers(1, &e.ibo);
  }
  for (auto& [t, e] : textures_) glDeleteTextures(1, &e.id);
  for (auto& [id, e] : targets_) {
    glDeleteFramebuffers(6, e.fbo.data());
    glDeleteTextures(1, &e.color);
    glDeleteRenderbuffers(1, &e.depth);
  }
  const GLuint textures[] = {white_, clear_, flatNormal_, blackCube_};
  glDeleteTextures(4, textures);
  const GLuint buffers[] = {streamVbo_, streamIbo_};
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &streamVao_);
}

void Resources::Init() {
  auto solid = [](GLuint& id, const std::uint8_t(&rgba)[4]) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  };
  const std::uint8_t white[4] = {255, 255, 255, 255};
  const std::uint8_t clear[4] = {0, 0, 0, 0};
  const std::uint8_t flat[4] = {128, 128, 255, 255};
  solid(white_, white);
  solid(clear_, clear);
  solid(flatNormal_, flat);
  const std::uint8_t black[4] = {0, 0, 0, 255};
  glGenTextures(1, &blackCube_);
  glBindTexture(GL_TEXTURE_CUBE_MAP, blackCube_);
  for (int f = 0; f < 6; ++f)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, 1, 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, black);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glGenBuffers(1, &streamIbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
  SetupVertexLayout();
  glBindVertexArray(0);
}

void Resources::BeginFrame() {
  ++frame_;
  if (frame_ % 60 == 0) Purge();
}

MeshEntry& Resources::MeshFor(const Mesh& m) {
  MeshEntry& e = meshes_[m.id()];
  e.used = frame_;
  if (e.vao && e.version == m.version()) return e;
  if (!e.vao) {
    e.owner = m.weak_from_this();
    e.owned = !e.owner.expired();
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    SetupVertexLayout();
  } else {
    glBindVertexArray(e.vao);
  }
  Interleave(m, scratch_);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(GpuVertex)),
               scratch_.data(), GL_STATIC_DRAW);
  std::vector<std::uint32_t> indices;
  e.ranges.clear();
  for (int s = 0; s < m.subMeshCount(); ++s) {
    const auto& tri = m.GetTriangles(s);
    e.ranges.emplace_back(indices.size(), tri.size());
    indices.insert(indices.end(), tri.begin(), tri.end());
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  e.version = m.version();
  return e;
}

size_t Resources::BindStreamed(const Mesh& m, int submesh) {
  glBindVertexArray(streamVao_);
  Interleave(m, scratch_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(GpuVertex)),
               scratch_.data(), GL_STREAM_DRAW);
  const auto& tris = m.GetTriangles(submesh);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * 4), tris.data(),
               GL_STREAM_DRAW);
  return tris.size();
}

GLuint Resources::TextureFor(const std::shared_ptr<Texture>& t, GLenum samplerType) {
  if (!t) return samplerType == GL_SAMPLER_CUBE ? blackCube_ : white_;
  if (const auto* rt = dynamic_cast<const RenderTexture*>(t.get())) {
    if (rt->isCube() != (samplerType == GL_SAMPLER_CUBE))
      return samplerType == GL_SAMPLER_CUBE ? blackCube_ : white_;
    return TargetFor(*rt).color;
  }
  if (samplerType == GL_SAMPLER_CUBE) return blackCube_;
  TextureEntry& e = textures_[t.get()];
  if (e.id && e.owner.lock() == t) return e.id;
  if (!e.id) glGenTextures(1, &e.id);
  e.owner = t;
  glBindTexture(GL_TEXTURE_2D, e.id);
  const int w = t->width(), h = t->height();
  if (w > 0 && h > 0 && t->pixels().size() >= static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    // Image rows come top first; GL's texture rows go bottom up, so v = 1 is the top.
    const auto rows = FlipRows(t->pixels().data(), w, h);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return e.id;
}

TargetEntry& Resources::TargetFor(const RenderTexture& t) {
  TargetEntry& e = targets_[t.id()];
  e.used = frame_;
  if (e.color) return e;
  e.owner = t.weak_from_this();
  e.owned = !e.owner.expired();
  // Made on first use, possibly while another target is bound: keep that binding.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  e.width = t.width();
  e.height = t.height();
  e.cube = t.isCube();
  const GLenum kind = e.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  glGenTextures(1, &e.color);
  glBindTexture(kind, e.color);
  if (e.cube) {
    for (int f = 0; f < 6; ++f)
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, e.width, e.width, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
  }
  glTexParameteri(kind, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(kind, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(kind, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(kind, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (e.cube) glTexParameteri(kind, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  if (t.depthBits() > 0) {
    glGenRenderbuffers(1, &e.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
    glRenderbufferStorage(GL_RENDERBUFFER,
                          t.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, e.width,
                          e.height);
  }
  const int faces = e.cube ? 6 : 1;
  glGenFramebuffers(faces, e.fbo.data());
  for (int f = 0; f < faces; ++f) {
    glBindFramebuffer(GL_FRAMEBUFFER, e.fbo[static_cast<size_t>(f)]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                           e.cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + f : GL_TEXTURE_2D, e.color, 0);
    if (e.depth)
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("Renderer: render texture '" + t.name + "' (" + std::to_string(e.width) + "x" +
                 std::to_string(e.height) + ") cannot be drawn into");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  return e;
}

void Resources::Purge() {
  // GPU copies of meshes and targets nobody holds any more are freed; those not held through
  // a shared_ptr go once nothing has drawn them for a while.
  constexpr std::int64_t kIdleFrames = 120;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    const MeshEntry& m = it->second;
    if (m.owned ? m.owner.expired() : frame_ - m.used > kIdleFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    const TargetEntry& t = it->second;
    if (t.owned ? t.owner.expired() : frame_ - t.used > kIdleFrames) {
      glDeleteFramebuffers(6, it->second.fbo.data());
      glDeleteTextures(1, &it->second.color);
      glDeleteRenderbuffers(1, &it->second.depth);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gl
