#include "engine/render/static_batcher.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace engine {

StaticBatcher::~StaticBatcher() {
  for (const auto& [t, n] : watched_)
    for (int i = 0; i < n; ++i) const_cast<Transform*>(t)->RemoveWatcher(*this);
}

void StaticBatcher::Add(MeshRenderer& r) {
  if (Contains(r)) return;
  Transform& t = r.transform();
  if (watched_[&t]++ == 0) t.AddWatcher(*this);
  Join(r);
}

void StaticBatcher::Remove(MeshRenderer& r) {
  if (!Contains(r)) return;
  Leave(r);
  Transform& t = r.transform();
  if (--watched_[&t] == 0) {
    watched_.erase(&t);
    t.RemoveWatcher(*this);
    std::erase(moved_, &t);  // the transform may be gone by the next Update
  }
}

void StaticBatcher::Refresh(MeshRenderer& r) {
  if (!Contains(r)) return;
  Leave(r);
  Join(r);
}

void StaticBatcher::TransformChanged(Transform& t) {
  if (moved_.empty() || moved_.back() != &t) moved_.push_back(&t);
}

void StaticBatcher::Join(MeshRenderer& r) {
  Membership m;
  const Mesh* mesh = r.renderMesh();
  m.transformVersion = r.transform().version();
  m.layer = r.object().layer();
  if (freeSlots_.empty()) {
    m.slot = slotCount_++;
  } else {
    m.slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  if (mesh && mesh->subMeshCount() > 0 && mesh->vertexCount() > 0) {
    const auto mats = r.sharedMaterials();
    for (size_t i = 0; i < mats.size(); ++i) {
      if (!mats[i]) continue;
      const Key key{mats[i].get(), m.layer, r.castShadows, r.receiveShadows};
      Group& g = groups_[key];
      if (!g.material) g.material = mats[i];
      g.entries.push_back({&r, std::min(static_cast<int>(i), mesh->subMeshCount() - 1)});
      g.dirty = true;
      m.keys.push_back(key);
    }
  }
  if (m.keys.empty()) loose_.push_back(&r);
  members_[&r] = std::move(m);
}

void StaticBatcher::Leave(MeshRenderer& r) {
  const auto it = members_.find(&r);
  if (it->second.keys.empty()) std::erase(loose_, &r);
  freeSlots_.push_back(it->second.slot);
  for (const Key& key : it->second.keys) {
    const auto g = groups_.find(key);
    if (g == groups_.end()) continue;
    std::erase_if(g->second.entries, [&](const Entry& e) { return e.renderer == &r; });
    g->second.dirty = true;
  }
  members_.erase(it);
}

void StaticBatcher::Update() {
  if (!moved_.empty()) {
    std::sort(moved_.begin(), moved_.end());
    moved_.erase(std::unique(moved_.begin(), moved_.end()), moved_.end());
    std::vector<MeshRenderer*> changed;
    for (Transform* t : moved_)
      for (MeshRenderer* r : t->object().GetComponents<MeshRenderer>()) {
        const auto it = members_.find(r);
        if (it != members_.end() && (t->version() != it->second.transformVersion ||
                                     t->object().layer() != it->second.layer))
          changed.push_back(r);
      }
    moved_.clear();
    for (MeshRenderer* r : changed) Refresh(*r);
  }

  for (auto it = groups_.begin(); it != groups_.end();) {
    Group& g = it->second;
    if (g.entries.empty()) {
      it = groups_.erase(it);
      listDirty_ = true;
      continue;
    }
    if (g.dirty) {
      Rebuild(g, it->first);
      listDirty_ = true;
    }
    ++it;
  }
  if (listDirty_) {
    all_.clear();
    for (const auto& [key, g] : groups_)
      for (const StaticBatch& b : g.batches) all_.push_back(&b);
    // A stable order keeps draws, and so pictures, the same from run to run.
    std::sort(all_.begin(), all_.end(), [](const StaticBatch* a, const StaticBatch* b) {
      if (a->layer != b->layer) return a->layer < b->layer;
      if (a->material->path() != b->material->path())
        return a->material->path() < b->material->path();
      const Vec3 ca = a->bounds.center(), cb = b->bounds.center();
      if (ca.x != cb.x) return ca.x < cb.x;
      return ca.z < cb.z;
    });
    std::map<std::pair<long, long>, StaticCell> byCell;
    for (size_t i = 0; i < all_.size(); ++i) {
      const Vec3 c = all_[i]->bounds.center();
      StaticCell& cell = byCell[{static_cast<long>(std::floor(c.x / cellSize_)),
                                 static_cast<long>(std::floor(c.z / cellSize_))}];
      cell.bounds.Encapsulate(all_[i]->bounds);
      cell.batches.push_back(
          {all_[i]->bounds, static_cast<std::uint32_t>(i), all_[i]->layer, all_[i]->castShadows});
    }
    cells_.clear();
    for (auto& [key, cell] : byCell) cells_.push_back(std::move(cell));
    listDirty_ = false;
  }
}

void StaticBatcher::Rebuild(Group& g, const Key& key) {
  g.dirty = false;
  g.batches.clear();
  // Members by ground cell of their centre, in a fixed order.
  std::map<std::pair<long, long>, std::vector<const Entry*>> cells;
  for (const Entry& e : g.entries) {
    const Vec3 c = e.renderer->bounds().center();
    cells[{static_cast<long>(std::floor(c.x / cellSize_)),
           static_cast<long>(std::floor(c.z / cellSize_))}]
        .push_back(&e);
  }
  for (const auto& [cell, entries] : cells) {
    std::vector<Vec3> pos, nrm;
    std::vector<Vec2> uv;
    std::vector<Color> col;
    std::vector<std::uint32_t> idx;
    StaticBatch batch;
    for (const Entry* e : entries) {
      const Mesh& mesh = *e->renderer->renderMesh();
      const Mat4& model = e->renderer->transform().localToWorldMatrix();
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
      const bool flip = glm::determinant(glm::mat3(model)) < 0;
      const auto base = static_cast<std::uint32_t>(pos.size());
      const size_t n = mesh.vertexCount();
      for (size_t i = 0; i < n; ++i) {
        pos.push_back(Vec3(model * Vec4(mesh.vertices()[i], 1)));
        const Vec3 normal =
            i < mesh.normals().size() ? normalMatrix * mesh.normals()[i] : Vec3(0, 1, 0);
        const float len = glm::length(normal);
        nrm.push_back(len > 1e-12f ? normal / len : Vec3(0, 1, 0));
        uv.push_back(i < mesh.uv().size() ? mesh.uv()[i] : Vec2(0));
        col.push_back(i < mesh.colors().size() ? mesh.colors()[i] : Color::White());
      }
      const auto& tris = mesh.GetTriangles(e->submesh);
      for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        idx.push_back(base + tris[t]);
        idx.push_back(base + (flip ? tris[t + 2] : tris[t + 1]));
        idx.push_back(base + (flip ? tris[t + 1] : tris[t + 2]));
      }
      const Bounds bounds = e->renderer->bounds();
      batch.bounds.Encapsulate(bounds);
      batch.parts.push_back({e->renderer, bounds, members_.at(e->renderer).slot});
      ++batch.members;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Static batch";
    mesh->SetVertices(std::move(pos));
    mesh->SetNormals(std::move(nrm));
    mesh->SetUVs(std::move(uv));
    mesh->SetColors(std::move(col));
    mesh->SetTriangles(std::move(idx), 0);
    batch.mesh = std::move(mesh);
    // Parts in 16 m tiles, row by row, then cut into runs of up to eight.
    auto tile = [](const StaticBatchPart& p) {
      const Vec3 c = p.bounds.center();
      return std::pair{static_cast<long>(std::floor(c.z / 16)),
                       static_cast<long>(std::floor(c.x / 16))};
    };
    std::stable_sort(
        batch.parts.begin(), batch.parts.end(),
        [&](const StaticBatchPart& a, const StaticBatchPart& b) { return tile(a) < tile(b); });
    constexpr int kRun = 8;
    for (size_t first = 0; first < batch.parts.size(); first += kRun) {
      StaticPartRun run;
      run.first = static_cast<int>(first);
      run.count = static_cast<int>(std::min<size_t>(kRun, batch.parts.size() - first));
      for (int i = 0; i < run.count; ++i)
        run.bounds.Encapsulate(batch.parts[first + static_cast<size_t>(i)].bounds);
      batch.runs.push_back(run);
    }
    batch.material = g.material;
    batch.layer = key.layer;
    batch.castShadows = key.cast;
    batch.receiveShadows = key.receive;
    g.batches.push_back(std::move(batch));
  }
}

}  // namespace engine
