#include "engine/core/object.h"

#include "engine/core/engine.h"

namespace engine {

Object::Object(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

void Object::SetLayer(int layer) {
  const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
  if (clamped == layer_) return;
  layer_ = clamped;
  transform_.NotifyWatchers();
}

bool Object::ParentActive() const {
  const Transform* p = transform_.parent();
  return p == nullptr || p->object().activeInHierarchy_;
}

void Object::SetActive(bool active) {
  if (destroyed() || activeSelf_ == active) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActive(was);
}

void Object::OnParentChanged(bool wasActiveInHierarchy) {
  RefreshActive(wasActiveInHierarchy);
}

void Object::RefreshActive(bool /*was*/) {
  // First every flag of the subtree, then the callbacks, so that a callback sees the
  // hierarchy as it now is. All changes of one refresh go the same way.
  std::vector<Object*> changed;
  CollectActivationChanges(changed);
  if (!changed.empty())
    engine_->ObjectsActivationChanged(changed, changed.front()->activeInHierarchy_);
}

void Object::CollectActivationChanges(std::vector<Object*>& changed) {
  const bool now = activeSelf_ && ParentActive();
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    changed.push_back(this);
  }
  for (Transform* c : transform_.children()) c->object().CollectActivationChanges(changed);
}

Component& Object::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.object_ = this;
  ref.transform_ = &transform_;
  componentCallbacks_ |= ref.frameCallbacks_;
  ++componentsVersion_;
  components_.push_back(std::move(c));
  engine_->Register(ref);
  return ref;
}

Object* Object::Find(std::string_view name) {
  Engine* e = Engine::Current();
  return e ? e->Find(name) : nullptr;
}

}  // namespace engine
