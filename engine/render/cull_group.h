#pragma once
// Culls the renderers below an object as one: when the box round all of them is out of a
// view, none of them is tested, nor its box recomputed, on its own. For a moving object of
// many parts (a car: body, details, wheels, lamps) the per-part tests are most of what its
// culling costs, and most such objects are out of any view at a time.
//
// The members are the renderers below the object (inactive ones too) whose nearest group it
// is, taken when the group is enabled; the box is theirs in the object's own space then,
// grown by `margin` for parts that turn or move a little (wheels). A member moved out from
// under the object is tested on its own again. The render system goes through its groups
// rather than their members: a group out of view costs one box test, and its members are
// not read at all.
//
// Template field: "margin".
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/bounds.h"

namespace engine {

class Renderer;
class RenderSystem;

class CullGroup : public Component {
 public:
  float margin = 0.25f;  // metres round the members' box

  ~CullGroup() override;
  void OnEnable() override;
  void OnDisable() override;

  // The members' box in world space, as of the object's transform now.
  Bounds worldBounds() const;
  size_t memberCount() const { return members_.size(); }

  template <class F>
  static void Reflect(F& f) {
    f.Field("margin", &CullGroup::margin);
  }

 private:
  friend class RenderSystem;
  void Release();

  RenderSystem* system_ = nullptr;  // registered with, while enabled
  size_t registryIndex_ = 0;
  std::uint64_t checkedReparents_ = 0;  // the engine's count when the members were checked
  std::vector<Ref<Renderer>> members_;
  // The renderers below when the box was measured, those it was measured round, and the
  // margin then.
  std::vector<Ref<Renderer>> measuredBelow_, measured_;
  float measuredMargin_ = -1;
  Bounds local_;
  mutable unsigned worldVersion_ = ~0u;
  mutable Bounds world_;
};

}  // namespace engine
