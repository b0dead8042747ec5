#pragma once
// What the scene side hands a backend to draw: one camera pass (its matrices, target,
// clear, lights and the sorted draw list) or the overlay's batched quads. Pointers are valid
// for the duration of the call.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/shader_catalog.h"

namespace engine {

struct DrawItem {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  const ShaderInfo* shader = nullptr;
  Mat4 model{1.0f};
  bool streamed = false;  // rebuilt every frame (particles): uploaded per draw, never cached
  bool receiveShadows = true;
  unsigned projectorMask = ~0u;  // bit i: projector i of the pass lights this draw
  float distance = 0;            // squared distance from the camera, for sorting
};

struct PointLightData {
  Vec3 position{0};
  float range = 10;
  Vec3 color{1};  // colour × intensity
  Vec3 direction{0, 0, 1};
  float spotCos = -2;  // cosine of half the cone angle; below -1 for a point light
};

struct ProjectorData {
  Mat4 viewProjection{1.0f};
  Vec3 position{0};
  float farClip = 100;
  Vec3 color{1};
  std::shared_ptr<Texture> cookie;  // null: white
};

struct ShadowData {
  bool enabled = false;
  Mat4 viewProjection{1.0f};
  float texel = 0;  // world size of one shadow-map texel
  std::vector<DrawItem> casters;
};

struct PassLighting {
  bool hasSun = false;
  Vec3 sunDirection{0, -1, 0};  // the way the light travels
  Vec3 sunColor{0};             // colour × intensity
  Color ambient{0, 0, 0, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0;
  std::vector<PointLightData> points;
  std::vector<ProjectorData> projectors;
  ShadowData shadow;
};

struct CameraPass {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 position{0};
  float farClip = 1000;
  CameraClearFlags clear = CameraClearFlags::Skybox;
  Color background{0, 0, 0, 1};
  const Material* sky = nullptr;          // drawn when clear is Skybox
  const RenderTexture* target = nullptr;  // null: the screen
  int face = -1;                          // cube face of a cube target
  Vec4 rect{0, 0, 1, 1};
  // The draws, and the order to draw them in (indices into the lists): opaque ones by
  // shader and material, then front to back; transparent ones back to front.
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  std::vector<std::uint32_t> opaqueOrder, transparentOrder;
  PassLighting lighting;
  // Global shader inputs, for properties a material does not set.
  const std::map<std::string, Material::Property>* globals = nullptr;
};

// The overlay in screen pixels (y down), in draw order.
struct OverlayVertex {
  Vec2 position{0};
  Vec2 uv{0};  // image space: v = 0 is the top row
  Color color;
};
struct OverlayBatch {
  std::shared_ptr<Texture> texture;  // null: solid colour
  bool clip = false;
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // pixels, y down
  size_t firstVertex = 0;
  size_t vertexCount = 0;  // six per quad
};
struct OverlayGeometry {
  std::vector<OverlayVertex> vertices;
  std::vector<OverlayBatch> batches;
  void Clear() {
    vertices.clear();
    batches.clear();
  }
};

}  // namespace engine
