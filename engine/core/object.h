#pragma once
// A scene object: name, tag, layer, active flag, one transform and its components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Engine;

class Object {
 public:
  Object(Engine& engine, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }
  bool destroyed() const { return !lifetime_.alive(); }
  const Lifetime& lifetime() const { return lifetime_; }
  // The scene this object belongs to; 0 is the scene of objects that survive loads.
  int sceneId() const { return sceneId_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = MakeComponent<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->object().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(includeInactive, out);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->object().template GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Moves whenever a component is added to or destroyed on this object, so a component can
  // keep a plain pointer to a sibling it looked up until the set changes.
  unsigned componentsVersion() const { return componentsVersion_; }
  // False only when no component ever added to this object overrides that callback.
  bool AnyComponentHas(FrameCallback callback) const {
    return (componentCallbacks_ & callback) != 0;
  }

  // Finds an active scene object by name anywhere in the running engine.
  static Object* Find(std::string_view name);

 private:
  friend class Engine;
  friend class Transform;

  template <class T>
  void CollectInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children())
      c->object().template CollectInChildren<T>(includeInactive, out);
  }

  Component& Attach(std::unique_ptr<Component> c);
  void OnParentChanged(bool wasActiveInHierarchy);
  void RefreshActive(bool wasActiveInHierarchy);
  // Brings activeInHierarchy up to date in this subtree, listing what changed, parents first.
  void CollectActivationChanges(std::vector<Object*>& changed);
  bool ParentActive() const;

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  int sceneId_ = 1;
  size_t index_ = 0;  // position in the engine's object list
  Lifetime lifetime_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  unsigned componentsVersion_ = 0;
  std::uint8_t componentCallbacks_ = 0;  // FrameCallback bits of every component added
};

// Read for every component many times a frame, so inline.
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && lifetime_.alive() && object_->activeInHierarchy();
}

}  // namespace engine
