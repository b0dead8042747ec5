#include "engine/render/cull_group.h"

#include <algorithm>

#include "engine/assets/reflection.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace engine {

KB_COMPONENT(CullGroup)

CullGroup::~CullGroup() {
  Release();
}

void CullGroup::OnEnable() {
  Release();
  std::vector<Renderer*> below;
  for (Renderer* r : object().GetComponentsInChildren<Renderer>(/*includeInactive=*/true))
    if (r->object().GetComponentInParent<CullGroup>() == this) below.push_back(r);
  // An object enabled again with the same parts (a pooled car) keeps the members and the
  // box it had: measuring them is most of what enabling costs.
  const bool same =
      margin == measuredMargin_ && below.size() == measuredBelow_.size() &&
      std::equal(below.begin(), below.end(), measuredBelow_.begin(),
                 [](const Renderer* r, const Ref<Renderer>& m) { return r == m.get(); });
  if (!same) {
    const Mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
    local_ = {};
    measured_.clear();
    for (Renderer* r : below) {
      const Bounds b = r->bounds();
      if (b.empty) continue;  // nothing to draw yet: left to its own test
      // A mesh's own box carried into the object's space, whichever way the object faces
      // now; other renderers by their world box.
      const Mesh* mesh = r->renderMesh();
      local_.Encapsulate(
          mesh ? mesh->bounds().Transformed(toLocal * r->transform().localToWorldMatrix())
               : b.Transformed(toLocal));
      measured_.emplace_back(r);
    }
    if (!local_.empty) {
      local_.min -= Vec3(margin);
      local_.max += Vec3(margin);
    }
    measuredBelow_.assign(below.begin(), below.end());
    measuredMargin_ = margin;
  }
  for (const Ref<Renderer>& m : measured_) {
    Renderer* r = m.get();
    if (!r) continue;
    r->group_ = this;
    if (r->system_) r->system_->Regrouped(*r);
    members_.emplace_back(r);
  }
  worldVersion_ = ~0u;
  checkedReparents_ = engine().reparents();
  if (RenderSystem* rs = engine().GetModule<RenderSystem>()) rs->Add(*this);
}

void CullGroup::OnDisable() {
  Release();
}

void CullGroup::Release() {
  if (system_) system_->Remove(*this);
  for (const Ref<Renderer>& m : members_)
    if (Renderer* r = m.get(); r && r->group_ == this) {
      r->group_ = nullptr;
      if (r->system_) r->system_->Regrouped(*r);
    }
  members_.clear();
}

Bounds CullGroup::worldBounds() const {
  const unsigned v = transform().version();
  if (v != worldVersion_) {
    world_ = local_.empty ? Bounds{} : local_.Transformed(transform().localToWorldMatrix());
    worldVersion_ = v;
  }
  return world_;
}

}  // namespace engine
