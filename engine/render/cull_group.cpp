#include "engine/render/cull_group.h"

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
  const Mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
  local_ = {};
  for (Renderer* r : object().GetComponentsInChildren<Renderer>(/*includeInactive=*/true)) {
    if (r->object().GetComponentInParent<CullGroup>() != this) continue;
    const Bounds b = r->bounds();
    if (b.empty) continue;  // nothing to draw yet: left to its own test
    local_.Encapsulate(b.Transformed(toLocal));
    r->group_ = this;
    if (r->system_) r->system_->Regrouped(*r);
    members_.emplace_back(r);
  }
  if (!local_.empty) {
    local_.min -= Vec3(margin);
    local_.max += Vec3(margin);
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
