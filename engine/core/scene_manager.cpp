#include "engine/core/scene_manager.h"

#include "engine/core/engine.h"

namespace engine {

int SceneManager::Add(SceneDefinition def) {
  scenes_.push_back(std::move(def));
  return static_cast<int>(scenes_.size()) - 1;
}

int SceneManager::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SceneManager::ValidIndex(int index) const {
  return index >= 0 && index < static_cast<int>(scenes_.size());
}

bool SceneManager::Queue(int index, std::shared_ptr<AsyncOperation> op) {
  // A later request in the same frame replaces an earlier one.
  pending_ = Pending{index, std::move(op)};
  return true;
}

bool SceneManager::LoadScene(const std::string& name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
    return false;
  }
  return Queue(index, nullptr);
}

bool SceneManager::LoadScene(int index) {
  if (!ValidIndex(index)) {
    Log::Error("Scene with build index " + std::to_string(index) +
               " couldn't be loaded because it is not in the build list");
    return false;
  }
  return Queue(index, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
    return nullptr;
  }
  return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
  if (!ValidIndex(index)) {
    Log::Error("Scene with build index " + std::to_string(index) +
               " couldn't be loaded because it is not in the build list");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  Queue(index, op);
  return op;
}

void SceneManager::EndOfFrame() {
  if (!pending_) return;
  Pending& p = *pending_;
  if (p.op) {
    // Asynchronous: prepare in the first frame, report progress, swap a frame later.
    if (!p.prepared) {
      if (scenes_[p.index].prepare) scenes_[p.index].prepare(engine_);
      p.prepared = true;
      p.op->progress_ = 0.5f;
      return;
    }
    p.op->progress_ = 0.9f;
    if (!p.op->allowSceneActivation) return;
  }
  Pending done = std::move(*pending_);
  pending_.reset();
  Switch(done.index);
  if (done.op) {
    done.op->progress_ = 1.0f;
    done.op->done_ = true;
  }
}

void SceneManager::Switch(int index) {
  engine_.UnloadSceneObjects();
  ++activeSceneId_;
  activeIndex_ = index;
  activeName_ = scenes_[index].name;
  Log::Debug("scene: " + activeName_);  // where a run went, for tests of whole runs
  const SceneDefinition& def = scenes_[index];
  {
    Engine::ConstructionScope scope(engine_);
    if (def.build) def.build(engine_);
  }
  for (auto& m : engine_.modules_) m->SceneLoaded(engine_);
  for (auto& cb : sceneLoaded) cb(activeName_, activeIndex_);
}

}  // namespace engine
