#pragma once
// A uniform grid over the ground plane (x, z) of every collision object's bounds, for ray
// queries. A city is wide and flat: a short ray touches a handful of cells, where a bounding
// volume tree of thousands of buildings and one huge ground box has to be walked deep.
// Objects spanning very many cells (the ground, a terrain mesh) are kept in a short list
// that every ray tests. Within a cell the bodies (whose colliders may sit on several layers),
// the solid colliders of their own and the triggers are kept in three lists, the last two
// with the union of their layers: a ray for moving things only (the cars' look ahead) passes
// the whole static city of a cell with one test, and a look for triggers sees nothing else.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace engine::physics_detail {

struct Actor;

// Where an actor is in the grid; kept inside the actor.
struct GridSlot {
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};
  int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // cell range; empty while not in the grid
  bool large = false;
  bool inGrid = false;
  int layer = -1;  // the one layer of the actor's collider; -1: a body, of any layers
  int list = 0;    // QueryGrid::kBodies, kSolids or kTriggers
  mutable std::uint32_t stamp = 0;  // last query that visited it

  // Whether its bounds meet the box lo..hi (touching counts).
  bool Meets(const btVector3& boxLo, const btVector3& boxHi) const {
    return lo.x() <= boxHi.x() && boxLo.x() <= hi.x() && lo.y() <= boxHi.y() &&
           boxLo.y() <= hi.y() && lo.z() <= boxHi.z() && boxLo.z() <= hi.z();
  }
};

class QueryGrid {
 public:
  static constexpr float kCell = 16.0f;
  static constexpr int kLargeSpan = 24;  // cells along x or z beyond which an object is large

  // The lists of a cell, as bits for the queries' `lists`.
  static constexpr int kBodies = 0, kSolids = 1, kTriggers = 2;
  static constexpr unsigned kAllLists = 7;
  static constexpr unsigned Bit(int list) { return 1u << list; }

  // Adds, moves or removes an actor's bounds; layer is its collider's (kSolids, kTriggers),
  // or -1 for a body (kBodies).
  void Put(Actor& a, GridSlot& slot, const btVector3& lo, const btVector3& hi, int layer, int list);
  void Remove(Actor& a, GridSlot& slot);

  // Calls visit(actor, slot) for every actor whose cells the segment from..to crosses, in
  // the order of the cells along the segment, each once, leaving out the lists not in
  // `lists` and the colliders outside `layers`. visit returns the fraction (0..1) of the
  // nearest hit so far; cells that start beyond it are not visited.
  template <class F>
  void VisitSegment(const btVector3& from, const btVector3& to, std::uint32_t layers,
                    unsigned lists, F&& visit) const;

  // Calls visit(actor, slot) once for every actor in the cells the box lo..hi covers on
  // x and z (and every large one), leaving out what VisitSegment leaves out; the caller
  // tests the bounds themselves.
  template <class F>
  void VisitBox(const btVector3& lo, const btVector3& hi, std::uint32_t layers, unsigned lists,
                F&& visit) const;

  std::size_t size() const { return count_; }

 private:
  static std::uint64_t Key(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(z);
  }
  static int CellOf(float v) {
    return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f) / kCell));
  }
  struct SlotRef {
    Actor* actor;
    GridSlot* slot;
  };
  struct GridCell {
    std::vector<SlotRef> lists[3];
    std::uint32_t layers[3] = {~0u, 0, 0};  // the union of each list's layers
    std::uint16_t perLayer[3][32] = {};
    bool empty() const { return lists[0].empty() && lists[1].empty() && lists[2].empty(); }
  };
  static bool Wanted(const GridSlot& slot, std::uint32_t layers, unsigned lists) {
    return (Bit(slot.list) & lists) != 0 &&
           (slot.layer < 0 || ((1u << (slot.layer & 31)) & layers) != 0);
  }
  const GridCell* Cell(int x, int z) const {
    auto it = cells_.find(Key(x, z));
    return it == cells_.end() ? nullptr : &it->second;
  }
  // Visits a cell's actors not yet seen in this query.
  template <class F>
  static void VisitCell(const GridCell& cell, std::uint32_t layers, unsigned lists,
                        std::uint32_t stamp, F&& visit) {
    for (int l = 0; l < 3; ++l) {
      if ((Bit(l) & lists) == 0 || (cell.layers[l] & layers) == 0) continue;
      for (const SlotRef& r : cell.lists[l]) {
        if (r.slot->stamp == stamp || !Wanted(*r.slot, layers, lists)) continue;
        r.slot->stamp = stamp;
        visit(*r.actor, *r.slot);
      }
    }
  }

  std::unordered_map<std::uint64_t, GridCell> cells_;
  std::vector<SlotRef> large_;
  // Cell bounds of everything not large, grown as objects come (never shrunk).
  int minX_ = 0, minZ_ = 0, maxX_ = -1, maxZ_ = -1;
  std::size_t count_ = 0;
  mutable std::uint32_t stamp_ = 0;
};

template <class F>
void QueryGrid::VisitSegment(const btVector3& from, const btVector3& to, std::uint32_t layers,
                             unsigned lists, F&& visit) const {
  const std::uint32_t stamp = ++stamp_;
  float best = 1;
  for (const SlotRef& r : large_) {
    r.slot->stamp = stamp;
    if (Wanted(*r.slot, layers, lists)) best = visit(*r.actor, *r.slot);
  }
  if (maxX_ < minX_) return;
  // Clip the segment to the occupied cells on x and z.
  const float dx = to.x() - from.x(), dz = to.z() - from.z();
  float t0 = 0, t1 = 1;
  const float lo[2] = {minX_ * kCell, minZ_ * kCell};
  const float hi[2] = {(maxX_ + 1) * kCell, (maxZ_ + 1) * kCell};
  const float o[2] = {from.x(), from.z()};
  const float d[2] = {dx, dz};
  for (int k = 0; k < 2; ++k) {
    if (std::abs(d[k]) < 1e-12f) {
      if (o[k] < lo[k] || o[k] > hi[k]) return;
      continue;
    }
    float ta = (lo[k] - o[k]) / d[k], tb = (hi[k] - o[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return;
  }
  // Walk the cells along the segment (Amanatides and Woo).
  const float sx = from.x() + dx * t0, sz = from.z() + dz * t0;
  int cx = std::clamp(CellOf(sx), minX_, maxX_), cz = std::clamp(CellOf(sz), minZ_, maxZ_);
  const int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
  const float inf = std::numeric_limits<float>::infinity();
  const float deltaX = std::abs(dx) > 1e-12f ? kCell / std::abs(dx) : inf;
  const float deltaZ = std::abs(dz) > 1e-12f ? kCell / std::abs(dz) : inf;
  float nextX =
      std::abs(dx) > 1e-12f ? ((dx > 0 ? (cx + 1) * kCell : cx * kCell) - from.x()) / dx : inf;
  float nextZ =
      std::abs(dz) > 1e-12f ? ((dz > 0 ? (cz + 1) * kCell : cz * kCell) - from.z()) / dz : inf;
  for (;;) {
    if (const GridCell* cell = Cell(cx, cz))
      VisitCell(*cell, layers, lists, stamp,
                [&](Actor& a, const GridSlot& slot) { best = visit(a, slot); });
    const float next = std::min(nextX, nextZ);
    if (next > t1 || next > best) return;
    if (nextX < nextZ) {
      cx += stepX;
      nextX += deltaX;
      if (cx < minX_ || cx > maxX_) return;
    } else {
      cz += stepZ;
      nextZ += deltaZ;
      if (cz < minZ_ || cz > maxZ_) return;
    }
  }
}

template <class F>
void QueryGrid::VisitBox(const btVector3& lo, const btVector3& hi, std::uint32_t layers,
                         unsigned lists, F&& visit) const {
  const std::uint32_t stamp = ++stamp_;
  for (const SlotRef& r : large_) {
    r.slot->stamp = stamp;
    if (Wanted(*r.slot, layers, lists)) visit(*r.actor, *r.slot);
  }
  if (maxX_ < minX_) return;
  const int x0 = std::max(CellOf(lo.x()), minX_), x1 = std::min(CellOf(hi.x()), maxX_);
  const int z0 = std::max(CellOf(lo.z()), minZ_), z1 = std::min(CellOf(hi.z()), maxZ_);
  for (int x = x0; x <= x1; ++x) {
    for (int z = z0; z <= z1; ++z) {
      if (const GridCell* cell = Cell(x, z)) VisitCell(*cell, layers, lists, stamp, visit);
    }
  }
}

}  // namespace engine::physics_detail
