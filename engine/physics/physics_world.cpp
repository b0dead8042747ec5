#include "engine/physics/physics_world.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/world_impl.h"

namespace engine {

namespace physics_detail {

// Hooks run in the order they were added; one may remove itself or others while they run.
struct HookList {
  struct Hook {
    std::uint64_t id;
    std::function<void(float)> fn;
  };
  std::vector<Hook> hooks;
  std::uint64_t next = 1;
  bool removed = false;

  void Run(float dt, const char* stage) {
    const size_t n = hooks.size();  // hooks added while running start next step
    for (size_t i = 0; i < n; ++i) {
      if (!hooks[i].fn) continue;
      const std::function<void(float)> fn = hooks[i].fn;  // survives its own removal
      try {
        fn(dt);
      } catch (const std::exception& e) {
        Log::Error(std::string("Physics ") + stage + " hook: " + e.what());
      } catch (...) {
        Log::Error(std::string("Physics ") + stage + " hook: unknown exception");
      }
    }
    if (removed) {
      std::erase_if(hooks, [](const Hook& h) { return !h.fn; });
      removed = false;
    }
  }
  void Remove(std::uint64_t id) {
    for (Hook& h : hooks)
      if (h.id == id) {
        h.fn = nullptr;
        removed = true;
      }
  }
};

}  // namespace physics_detail

// ---- StepHook -------------------------------------------------------------------------

StepHook::~StepHook() {
  Reset();
}

StepHook::StepHook(StepHook&& other) noexcept
    : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}

StepHook& StepHook::operator=(StepHook&& other) noexcept {
  if (this != &other) {
    Reset();
    list_ = std::move(other.list_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void StepHook::Reset() {
  if (id_ == 0) return;
  if (auto list = list_.lock()) list->Remove(id_);
  list_.reset();
  id_ = 0;
}

// ---- PhysicsWorld ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld()
    : impl_(std::make_unique<physics_detail::WorldImpl>()),
      preHooks_(std::make_shared<physics_detail::HookList>()),
      postHooks_(std::make_shared<physics_detail::HookList>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* w = engine.GetModule<PhysicsWorld>()) return *w;
  return engine.AddModule<PhysicsWorld>();
}

void PhysicsWorld::FixedStep(Engine& engine, float dt) {
  preHooks_->Run(dt, "pre-step");
  impl_->Step(engine, dt);
  postHooks_->Run(dt, "post-step");
}

void PhysicsWorld::SceneUnloading(Engine&) {
  impl_->tearingDown = true;
}
void PhysicsWorld::SceneLoaded(Engine&) {
  impl_->tearingDown = false;
}

Vec3 PhysicsWorld::gravity() const {
  return physics_detail::FromBt(impl_->world().getGravity());
}
void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->SetGravity(g);
}
bool PhysicsWorld::queriesHitTriggers() const {
  return impl_->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool on) {
  impl_->queriesHitTriggers = on;
}
int PhysicsWorld::solverIterations() const {
  return impl_->world().getSolverInfo().m_numIterations;
}
void PhysicsWorld::SetSolverIterations(int n) {
  impl_->world().getSolverInfo().m_numIterations = n < 1 ? 1 : n;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  impl_->SetLayersCollide(layerA, layerB, !ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return !impl_->LayersCollide(layerA, layerB);
}

namespace {
bool HitTriggers(const physics_detail::WorldImpl& w, QueryTriggers q) {
  return q == QueryTriggers::UseGlobal ? w.queriesHitTriggers : q == QueryTriggers::Collide;
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, LayerMask layerMask,
                                                QueryTriggers triggers) const {
  return impl_->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(*impl_, triggers));
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, LayerMask layerMask,
                                                 QueryTriggers triggers) const {
  return impl_->RaycastAll(origin, direction, maxDistance, layerMask,
                           HitTriggers(*impl_, triggers));
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius,
                                                   const Vec3& direction, float maxDistance,
                                                   LayerMask layerMask,
                                                   QueryTriggers triggers) const {
  return impl_->SphereCast(origin, radius, direction, maxDistance, layerMask,
                           HitTriggers(*impl_, triggers));
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius,
                                                   LayerMask layerMask,
                                                   QueryTriggers triggers) const {
  return impl_->OverlapSphere(centre, radius, layerMask, HitTriggers(*impl_, triggers), false);
}

bool PhysicsWorld::CheckSphere(const Vec3& centre, float radius, LayerMask layerMask,
                               QueryTriggers triggers) const {
  return !impl_->OverlapSphere(centre, radius, layerMask, HitTriggers(*impl_, triggers), true)
              .empty();
}

bool PhysicsWorld::AnyBoundsInBox(const Vec3& lo, const Vec3& hi, LayerMask layerMask,
                                  QueryTriggers triggers, const RigidBody* ignore) const {
  return impl_->AnyBoundsInBox(lo, hi, layerMask, HitTriggers(*impl_, triggers), ignore);
}

bool PhysicsWorld::CheckSphere(const Vec3& centre, float radius, std::string_view tag,
                               LayerMask layerMask, QueryTriggers triggers) const {
  return impl_->AnyTaggedInSphere(centre, radius, tag, layerMask, HitTriggers(*impl_, triggers));
}

void PhysicsWorld::SyncTransforms() {
  impl_->SyncTransforms();
}

StepHook PhysicsWorld::AddPreStepHook(std::function<void(float dt)> fn) {
  const std::uint64_t id = preHooks_->next++;
  preHooks_->hooks.push_back({id, std::move(fn)});
  return StepHook(preHooks_, id);
}

StepHook PhysicsWorld::AddPostStepHook(std::function<void(float dt)> fn) {
  const std::uint64_t id = postHooks_->next++;
  postHooks_->hooks.push_back({id, std::move(fn)});
  return StepHook(postHooks_, id);
}

std::size_t PhysicsWorld::bodyCount() const {
  return impl_->bodyCount();
}
std::size_t PhysicsWorld::colliderCount() const {
  return impl_->colliderCount();
}
std::int64_t PhysicsWorld::stepCount() const {
  return impl_->stepCount();
}

}  // namespace engine
