#pragma once
// What draws: the renderer base (materials, shadows, visibility per camera), and the mesh
// renderer with its mesh filter. Static mesh renderers are merged by material into large
// batches; they must not move once enabled (a move is noticed and costs a re-batch).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh.h"

namespace engine {

class Camera;
class CullGroup;
class RenderSystem;
class MeshFilter;

class Renderer : public Component {
 public:
  // Material slots: slot i draws submesh i; slots beyond the last submesh draw it again.
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  std::vector<std::shared_ptr<Material>> sharedMaterials() const;
  void SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& ms);
  // This renderer's own copy of its first material, made on first use, so that changing
  // it changes nothing else.
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
  size_t materialCount() const { return materials_.size(); }

  bool castShadows = true;
  bool receiveShadows = true;

  // Seen by any camera in the last frame rendered (and enabled now).
  bool isVisible() const;
  // Seen by that camera in the last frame rendered.
  bool IsVisibleTo(const Camera& camera) const;

  // World-space box around what this renderer draws.
  virtual Bounds bounds() const = 0;
  // The mesh drawn with the object's local-to-world matrix, or null.
  virtual const Mesh* renderMesh() const { return nullptr; }
  // A static mesh renderer, drawn through a static batch (read for every renderer every
  // frame, so not virtual).
  bool isStaticBatched() const;

  // What one camera draws of this renderer: most draw renderMesh() with the object's
  // matrix; particles build camera-facing quads in world space (streamed).
  struct Eye {
    Vec3 position, right, up, forward;
  };
  virtual const Mesh* GeometryFor(const Eye& eye, Mat4& model, bool& streamed);
  // Drawn when no material is set (null: nothing is drawn).
  virtual std::shared_ptr<Material> fallbackMaterial() const { return nullptr; }

  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void ReflectRenderer(F& f) {
    f.Field("materials", &Renderer::materials_);
    f.Field("castShadows", &Renderer::castShadows);
    f.Field("receiveShadows", &Renderer::receiveShadows);
  }

 protected:
  // Tells the render system that what this renderer draws changed (static batches).
  void Changed();
  RenderSystem* system() const { return system_; }
  bool meshRenderer_ = false;  // a MeshRenderer, which can be static

 private:
  friend class RenderSystem;
  friend class CullGroup;

  std::vector<AssetRef<Material>> materials_;
  std::vector<bool> ownCopy_;  // slots holding this renderer's own material copy
  RenderSystem* system_ = nullptr;
  size_t registryIndex_ = 0;
  bool batched_ = false;                             // drawn through a static batch
  bool batchedCast_ = true, batchedReceive_ = true;  // the shadow flags its batch was built with
  std::int64_t seenFrame_ = -1;
  std::vector<std::uint64_t> seenBy_;
  CullGroup* group_ = nullptr;  // culled with the others of this group first
};

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh() const { return mesh_.asset; }
  void SetMesh(std::shared_ptr<Mesh> m);

  template <class F>
  static void Reflect(F& f) {
    f.Field("mesh", &MeshFilter::mesh_);
  }

 private:
  friend class MeshRenderer;  // reads the mesh every frame without sharing it
  AssetRef<Mesh> mesh_;
};

class MeshRenderer : public Renderer {
 public:
  // Part of the static city: merged by material with the other static renderers (a change
  // takes effect at the next frame; SetStatic at once).
  bool isStatic = false;
  void SetStatic(bool on);

  MeshRenderer() { meshRenderer_ = true; }

  Bounds bounds() const override;
  const Mesh* renderMesh() const override;
  MeshFilter* filter() const;

  template <class F>
  static void Reflect(F& f) {
    ReflectRenderer(f);
    f.Field("isStatic", &MeshRenderer::isStatic);
  }

 private:
  friend class StaticBatcher;
  friend class MeshFilter;
  // The sibling filter found last, good while the object's component set is unchanged (a
  // plain pointer: the renderer reads it several times a frame).
  mutable MeshFilter* filter_ = nullptr;
  mutable unsigned filterComponentsVersion_ = ~0u;
  mutable unsigned boundsTransformVersion_ = ~0u;
  mutable unsigned boundsMeshVersion_ = ~0u;
  mutable std::uint64_t boundsMeshId_ = 0;
  mutable Bounds bounds_;
};

inline bool Renderer::isStaticBatched() const {
  return meshRenderer_ && static_cast<const MeshRenderer*>(this)->isStatic;
}

}  // namespace engine
