#pragma once
// Merges static mesh renderers that share a material (and layer and shadow flags) into
// large world-space meshes, one per cell of a ground grid, so that a street view costs a
// draw per material and cell instead of one per object. Each batch keeps the box around its
// members for culling. Groups are rebuilt only when a member joins, leaves or changes.
//
// Members are watched, not polled: a member's transform reports its moves and layer
// changes; the render system reports shadow-flag, static-flag, mesh and material changes
// (a mesh edited in place is reported by calling Renderer::Changed()).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/transform.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer;

// One member renderer of a batch with its world box when the batch was built (a member
// that moves or changes rebuilds its batches, so the box stays current).
struct StaticBatchPart {
  MeshRenderer* renderer;
  Bounds bounds;
  std::uint32_t slot;  // the member's slot (StaticBatcher::SlotOf)
};

// A run of neighbouring parts with the box around them: a view tests the run before its
// parts, so a large batch half in view does not cost a test per member.
struct StaticPartRun {
  Bounds bounds;
  int first = 0, count = 0;
};

struct StaticBatch {
  std::vector<StaticBatchPart> parts;  // in runs of neighbours
  std::vector<StaticPartRun> runs;
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  Bounds bounds;
  int layer = 0;
  bool castShadows = true;
  bool receiveShadows = true;
  int members = 0;
};

// The batches of one ground cell with the box around them: a view tests the cell before
// its batches.
struct StaticCell {
  struct Entry {  // what the culling reads, side by side
    Bounds bounds;
    std::uint32_t batch;  // index into StaticBatcher::batches()
    int layer;
    bool castShadows;
  };
  Bounds bounds;
  std::vector<Entry> batches;
};

class StaticBatcher : public TransformWatcher {
 public:
  explicit StaticBatcher(float cellSize) : cellSize_(cellSize > 0 ? cellSize : 128) {}
  ~StaticBatcher();
  StaticBatcher(const StaticBatcher&) = delete;
  StaticBatcher& operator=(const StaticBatcher&) = delete;

  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  // The renderer's materials, mesh or flags changed.
  void Refresh(MeshRenderer& r);
  // Refreshes the members that moved or changed layer, then rebuilds what changed.
  void Update();
  void TransformChanged(Transform& t) override;
  bool Contains(const MeshRenderer& r) const { return members_.count(&r) > 0; }

  const std::vector<const StaticBatch*>& batches() const { return all_; }
  const std::vector<StaticCell>& cells() const { return cells_; }
  size_t memberCount() const { return members_.size(); }
  // Each member has a small number of its own, below slotCount(), kept while it is a member
  // (per-member flags go in flat arrays by slot).
  std::uint32_t slotCount() const { return slotCount_; }
  std::uint32_t SlotOf(const MeshRenderer& r) const { return members_.at(&r).slot; }
  // Members that are in no batch (no mesh, no geometry or no material to draw with).
  const std::vector<MeshRenderer*>& looseMembers() const { return loose_; }

 private:
  struct Key {
    const Material* material;
    int layer;
    bool cast, receive;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.material) ^ (static_cast<size_t>(k.layer) << 2) ^
             (k.cast ? 1u : 0u) ^ (k.receive ? 2u : 0u);
    }
  };
  struct Entry {
    MeshRenderer* renderer;
    int submesh;
  };
  struct Group {
    std::shared_ptr<Material> material;
    std::vector<Entry> entries;
    std::vector<StaticBatch> batches;
    bool dirty = true;
  };
  struct Membership {
    std::vector<Key> keys;
    unsigned transformVersion = 0;
    int layer = 0;
    std::uint32_t slot = 0;
  };

  void Join(MeshRenderer& r);
  void Leave(MeshRenderer& r);
  void Rebuild(Group& g, const Key& key);

  float cellSize_;
  std::unordered_map<Key, Group, KeyHash> groups_;
  std::unordered_map<const MeshRenderer*, Membership> members_;
  std::vector<const StaticBatch*> all_;
  std::vector<StaticCell> cells_;
  std::vector<MeshRenderer*> loose_;
  std::unordered_map<const Transform*, int> watched_;  // members on each watched transform
  std::vector<Transform*> moved_;                      // told since the last Update
  std::uint32_t slotCount_ = 0;
  std::vector<std::uint32_t> freeSlots_;
  bool listDirty_ = true;
};

}  // namespace engine
