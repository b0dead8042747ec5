#pragma once
// The physics module: one rigid-body world per engine (scene objects remove their bodies as
// they are destroyed, so a scene change leaves the world empty of them). It is stepped in
// the fixed step of the frame, after every component's FixedUpdate:
//   1. pre-step hooks (in the order they were added)
//   2. colliders and kinematic bodies whose transforms moved are placed again; dynamic
//      bodies whose transforms were moved by code are teleported
//   3. the simulation step (forces added since the last step act during it)
//   4. dynamic bodies' poses are written to their transforms
//   5. OnTriggerExit, OnTriggerEnter, then OnCollisionEnter, to the components of both
//      objects (and of the rigid body's object when the collider sits below its body)
//   6. post-step hooks
// Queries see the world as the last step (or SyncTransforms) left it, plus colliders added
// since.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Engine;
class Collider;

namespace physics_detail {
class WorldImpl;
struct HookList;
}  // namespace physics_detail

// Keeps a step hook installed while it lives; move-only. Safe to outlive the world.
class StepHook {
 public:
  StepHook() = default;
  ~StepHook();
  StepHook(StepHook&& other) noexcept;
  StepHook& operator=(StepHook&& other) noexcept;
  StepHook(const StepHook&) = delete;
  StepHook& operator=(const StepHook&) = delete;

  // Removes the hook now.
  void Reset();
  explicit operator bool() const { return id_ != 0; }

 private:
  friend class PhysicsWorld;
  StepHook(std::weak_ptr<physics_detail::HookList> list, std::uint64_t id)
      : list_(std::move(list)), id_(id) {}
  std::weak_ptr<physics_detail::HookList> list_;
  std::uint64_t id_ = 0;
};

class PhysicsWorld : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of an engine, added to it on first use when the application did not add one.
  static PhysicsWorld& Of(Engine& engine);

  // EngineModule
  void FixedStep(Engine& engine, float dt) override;
  void SceneUnloading(Engine& engine) override;
  void SceneLoaded(Engine& engine) override;

  // Settings
  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  // Whether queries with QueryTriggers::UseGlobal report triggers (default true).
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool on);
  // Constraint solver iterations per step (default 10).
  int solverIterations() const;
  void SetSolverIterations(int n);

  // The 32 × 32 layer collision matrix: colliders on ignored layer pairs neither collide nor
  // trigger each other. Symmetric; everything collides by default.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // Queries. Directions need not be unit length (a zero direction hits nothing).
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                    float maxDistance = kInfinity,
                                    LayerMask layerMask = kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // Every hit along the ray, nearest first; one per collider.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                     float maxDistance = kInfinity,
                                     LayerMask layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // A sphere swept along a ray; the nearest collider it touches. Colliders the sphere
  // already overlaps at the origin are not reported.
  std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                       float maxDistance = kInfinity,
                                       LayerMask layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // Colliders touching or inside a sphere, each once, in no particular order.
  std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius,
                                       LayerMask layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  bool CheckSphere(const Vec3& centre, float radius, LayerMask layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // Whether a collider whose object has this tag touches or is inside the sphere. Only
  // such colliders are tested shape against shape: asking for one kind of object among a
  // city's buildings and roads costs a look at the bounds nearby.
  bool CheckSphere(const Vec3& centre, float radius, std::string_view tag,
                   LayerMask layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::UseGlobal) const;
  // Whether the bounds of some collider (not one of `ignore`'s) meet the box lo..hi. When
  // none does, no ray, sweep or overlap inside the box can find anything: a cheap first
  // look before several short rays into one place.
  bool AnyBoundsInBox(const Vec3& lo, const Vec3& hi, LayerMask layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal,
                      const RigidBody* ignore = nullptr) const;
  // Places colliders and kinematic bodies whose transforms moved since the last step, so
  // that a query right after moving them sees the new poses.
  void SyncTransforms();

  // Hooks run every physics step with the step length: before the simulation step (after
  // every FixedUpdate), or after it and its callbacks.
  [[nodiscard]] StepHook AddPreStepHook(std::function<void(float dt)> fn);
  [[nodiscard]] StepHook AddPostStepHook(std::function<void(float dt)> fn);

  // Counts, for tools and tests.
  std::size_t bodyCount() const;
  std::size_t colliderCount() const;
  std::int64_t stepCount() const;

  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
  std::shared_ptr<physics_detail::HookList> preHooks_;
  std::shared_ptr<physics_detail::HookList> postHooks_;
};

}  // namespace engine
