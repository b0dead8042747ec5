#pragma once
// GPU copies of meshes, textures and render targets, made on first use. A copy is freed
// once nothing holds the mesh or texture any more (or, for ones not held through a
// shared_ptr, once nothing has drawn them for a while).
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"

namespace engine::gl {

struct GpuVertex {
  float position[3];
  float normal[3];
  float uv[2];
  std::uint8_t color[4];
};

// The attribute layout of GpuVertex on the bound vertex array.
void SetupVertexLayout();
// Rows of an RGBA image, last first (GL's rows go bottom up).
std::vector<std::uint8_t> FlipRows(const std::uint8_t* src, int w, int h);

struct MeshEntry {
  std::weak_ptr<const Mesh> owner;  // empty when not held by a shared_ptr
  bool owned = false;
  GLuint vao = 0, vbo = 0, ibo = 0;
  unsigned version = 0;
  std::vector<std::pair<size_t, size_t>> ranges;  // first index, count per submesh
  std::int64_t used = 0;
};

struct TargetEntry {
  std::weak_ptr<const RenderTexture> owner;  // empty when not held by a shared_ptr
  bool owned = false;
  GLuint color = 0, depth = 0;
  std::array<GLuint, 6> fbo{};
  int width = 0, height = 0;
  bool cube = false;
  std::int64_t used = 0;
};

class Resources {
 public:
  Resources() = default;
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  void Init();
  // Counts frames and frees what is no longer held.
  void BeginFrame();

  MeshEntry& MeshFor(const Mesh& m);
  // Uploads geometry rebuilt every frame into the streaming buffers and binds them; returns
  // the index count of the submesh.
  size_t BindStreamed(const Mesh& m, int submesh);
  // The texture for a sampler of that type (GL_SAMPLER_2D or GL_SAMPLER_CUBE); null or a
  // mismatched kind gives white (2D) or black (cube).
  GLuint TextureFor(const std::shared_ptr<Texture>& t, GLenum samplerType);
  TargetEntry& TargetFor(const RenderTexture& t);
  GLuint white() const { return white_; }
  GLuint clear() const { return clear_; }  // transparent black
  // A normal map that leaves the normal as it is.
  GLuint flatNormal() const { return flatNormal_; }

 private:
  struct TextureEntry {
    std::weak_ptr<Texture> owner;
    GLuint id = 0;
  };
  void Purge();

  std::int64_t frame_ = 0;
  std::unordered_map<std::uint64_t, MeshEntry> meshes_;
  std::unordered_map<const Texture*, TextureEntry> textures_;
  std::unordered_map<std::uint64_t, TargetEntry> targets_;
  std::vector<GpuVertex> scratch_;
  GLuint white_ = 0, clear_ = 0, flatNormal_ = 0, blackCube_ = 0;
  GLuint streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;
};

}  // namespace engine::gl
