#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {
AssetRef<Material> RefTo(std::shared_ptr<Material> m) {
  AssetRef<Material> r;
  r.path = m ? m->path() : std::string();
  r.asset = std::move(m);
  return r;
}
}  // namespace

// ---- Renderer --------------------------------------------------------------------------

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front().asset;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) materials_.resize(1);
  materials_[0] = RefTo(std::move(m));
  ownCopy_.resize(materials_.size(), false);
  ownCopy_[0] = false;
  Changed();
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
  std::vector<std::shared_ptr<Material>> out;
  out.reserve(materials_.size());
  for (const auto& m : materials_) out.push_back(m.asset);
  return out;
}

void Renderer::SetSharedMaterials(const std::vector<std::shared_ptr<Material>>& ms) {
  materials_.clear();
  for (const auto& m : ms) materials_.push_back(RefTo(m));
  ownCopy_.assign(materials_.size(), false);
  Changed();
}

std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty() || !materials_[0].asset) return nullptr;
  ownCopy_.resize(materials_.size(), false);
  if (!ownCopy_[0]) {
    const std::string path = materials_[0].path;
    materials_[0].asset = materials_[0].asset->Clone();
    materials_[0].path = path;
    ownCopy_[0] = true;
    Changed();
  }
  return materials_[0].asset;
}

bool Renderer::isVisible() const {
  return system_ && isActiveAndEnabled() && seenFrame_ == system_->renderFrame();
}

bool Renderer::IsVisibleTo(const Camera& camera) const {
  return isVisible() &&
         std::find(seenBy_.begin(), seenBy_.end(), camera.instanceId()) != seenBy_.end();
}

const Mesh* Renderer::GeometryFor(const Eye&, Mat4& model, bool& streamed) {
  model = transform().localToWorldMatrix();
  streamed = false;
  return renderMesh();
}

void Renderer::OnEnable() {
  if (RenderSystem* rs = engine().GetModule<RenderSystem>()) rs->Add(*this);
}

void Renderer::OnDisable() {
  if (system_) system_->Remove(*this);
}

void Renderer::Changed() {
  if (system_) system_->Changed(*this);
}

// ---- MeshFilter ------------------------------------------------------------------------

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
  mesh_.path = m ? m->resourceName : std::string();
  mesh_.asset = std::move(m);
  for (MeshRenderer* r : object().GetComponents<MeshRenderer>()) {
    r->filter_ = this;
    r->filterComponentsVersion_ = object().componentsVersion();
    r->Changed();
  }
}

// ---- MeshRenderer ----------------------------------------------------------------------

void MeshRenderer::SetStatic(bool on) {
  if (isStatic == on) return;
  isStatic = on;
  Changed();
}

MeshFilter* MeshRenderer::filter() const {
  const unsigned v = object().componentsVersion();
  if (v != filterComponentsVersion_) {
    filter_ = object().GetComponent<MeshFilter>();
    filterComponentsVersion_ = v;
  }
  return filter_;
}

const Mesh* MeshRenderer::renderMesh() const {
  const MeshFilter* f = filter();
  return f ? f->mesh_.asset.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* m = renderMesh();
  if (!m) return {};
  const unsigned tv = transform().version();
  if (tv != boundsTransformVersion_ || m->id() != boundsMeshId_ ||
      m->version() != boundsMeshVersion_) {
    bounds_ = m->bounds().Transformed(transform().localToWorldMatrix());
    boundsTransformVersion_ = tv;
    boundsMeshId_ = m->id();
    boundsMeshVersion_ = m->version();
  }
  return bounds_;
}

KB_COMPONENT(MeshFilter)
KB_COMPONENT(MeshRenderer)

}  // namespace engine
