#pragma once
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Object;
class Transform;

// Told when a watched object may have changed its place in the world: its transform or one
// above it changed or was re-parented, or its layer changed. A system that keeps thousands
// of still objects (static batches, static colliders) looks at those it was told about
// instead of polling every one each frame.
class TransformWatcher {
 public:
  virtual void TransformChanged(Transform& t) = 0;

 protected:
  ~TransformWatcher() = default;
};

// Position, rotation and scale of a scene object relative to its parent, with the world
// values derived on demand and cached until something above changes.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return *owner_; }

  // Hierarchy
  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays (the default), like a re-parent in an editor.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  Transform& root();
  const Transform& root() const;
  // Finds a descendant by a "/"-separated path of child names ("Body/Door0").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;

  // Local pose
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  // World pose
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const Vec3& delta, bool inWorldSpace = false);
  // Rotates by Euler angles in degrees, about the local axes unless inWorldSpace.
  void Rotate(const Vec3& degrees, bool inWorldSpace = false);
  void LookAt(const Vec3& target, const Vec3& worldUp = kUp);

  // Incremented on every change of this transform or one above it; lets caches notice.
  unsigned version() const { return version_; }

  // A watcher added n times is told n times per change and is removed one at a time; it
  // removes itself before the transform goes away.
  void AddWatcher(TransformWatcher& w) { watchers_.push_back(&w); }
  void RemoveWatcher(TransformWatcher& w);

 private:
  friend class Object;
  friend class Engine;
  void MarkDirty();
  void NotifyWatchers();
  void DetachFromParent();

  Object* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1.0f};
  mutable bool dirty_ = true;
  unsigned version_ = 0;
  std::vector<TransformWatcher*> watchers_;
};

}  // namespace engine
