#include "engine/physics/query_grid.h"

namespace engine::physics_detail {

void QueryGrid::Put(Actor& a, GridSlot& slot, const btVector3& lo, const btVector3& hi, int layer,
                    int list) {
  for (int k = 0; k < 3; ++k) {
    if (!std::isfinite(lo[k]) || !std::isfinite(hi[k])) {  // a body that flew off: unfindable
      Remove(a, slot);
      return;
    }
  }
  const int x0 = CellOf(lo.x()), z0 = CellOf(lo.z());
  const int x1 = CellOf(hi.x()), z1 = CellOf(hi.z());
  const bool large = x1 - x0 >= kLargeSpan || z1 - z0 >= kLargeSpan;
  if (slot.inGrid && slot.large == large && slot.layer == layer && slot.list == list &&
      (large || (x0 == slot.x0 && z0 == slot.z0 && x1 == slot.x1 && z1 == slot.z1))) {
    slot.lo = lo;  // same cells: only the bounds change
    slot.hi = hi;
    return;
  }
  Remove(a, slot);
  slot.lo = lo;
  slot.hi = hi;
  slot.large = large;
  slot.inGrid = true;
  slot.layer = layer;
  slot.list = list;
  ++count_;
  if (large) {
    large_.push_back({&a, &slot});
    return;
  }
  slot.x0 = x0;
  slot.z0 = z0;
  slot.x1 = x1;
  slot.z1 = z1;
  for (int x = x0; x <= x1; ++x) {
    for (int z = z0; z <= z1; ++z) {
      GridCell& cell = cells_[Key(x, z)];
      cell.lists[list].push_back({&a, &slot});
      if (layer >= 0 && cell.perLayer[list][layer & 31]++ == 0)
        cell.layers[list] |= 1u << (layer & 31);
    }
  }
  if (maxX_ < minX_) {
    minX_ = x0, minZ_ = z0, maxX_ = x1, maxZ_ = z1;
  } else {
    minX_ = std::min(minX_, x0), minZ_ = std::min(minZ_, z0);
    maxX_ = std::max(maxX_, x1), maxZ_ = std::max(maxZ_, z1);
  }
}

void QueryGrid::Remove(Actor& a, GridSlot& slot) {
  if (!slot.inGrid) return;
  slot.inGrid = false;
  --count_;
  if (slot.large) {
    std::erase_if(large_, [&](const SlotRef& r) { return r.actor == &a; });
    return;
  }
  for (int x = slot.x0; x <= slot.x1; ++x) {
    for (int z = slot.z0; z <= slot.z1; ++z) {
      auto it = cells_.find(Key(x, z));
      if (it == cells_.end()) continue;
      GridCell& cell = it->second;
      auto& v = cell.lists[slot.list];
      for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].actor != &a) continue;
        v[i] = v.back();
        v.pop_back();
        if (slot.layer >= 0 && --cell.perLayer[slot.list][slot.layer & 31] == 0)
          cell.layers[slot.list] &= ~(1u << (slot.layer & 31));
        break;
      }
      if (cell.empty()) cells_.erase(it);
    }
  }
}

}  // namespace engine::physics_detail
