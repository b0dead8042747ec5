// Physics::... over the running engine's world. Queries never create the world (there is
// nothing to hit without one); settings do.
#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace engine::Physics {
namespace {

Engine& Running() {
  Engine* e = Engine::Current();
  if (!e) throw NullReferenceError("no engine is running");
  return *e;
}

const PhysicsWorld* Existing() {
  return Running().GetModule<PhysicsWorld>();
}

}  // namespace

PhysicsWorld& world() {
  return PhysicsWorld::Of(Running());
}

Vec3 gravity() {
  return world().gravity();
}
void SetGravity(const Vec3& g) {
  world().SetGravity(g);
}
bool queriesHitTriggers() {
  return world().queriesHitTriggers();
}
void SetQueriesHitTriggers(bool on) {
  world().SetQueriesHitTriggers(on);
}
void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  world().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool GetIgnoreLayerCollision(int layerA, int layerB) {
  const PhysicsWorld* w = Existing();
  return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  LayerMask layerMask, QueryTriggers triggers) {
  const PhysicsWorld* w = Existing();
  if (!w) return std::nullopt;
  return w->Raycast(origin, direction, maxDistance, layerMask, triggers);
}

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
             LayerMask layerMask, QueryTriggers triggers) {
  auto h = Raycast(origin, direction, maxDistance, layerMask, triggers);
  if (!h) return false;
  hit = *h;
  return true;
}

std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   LayerMask layerMask, QueryTriggers triggers) {
  const PhysicsWorld* w = Existing();
  if (!w) return {};
  return w->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                     float maxDistance, LayerMask layerMask,
                                     QueryTriggers triggers) {
  const PhysicsWorld* w = Existing();
  if (!w) return std::nullopt;
  return w->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, LayerMask layerMask,
                                     QueryTriggers triggers) {
  const PhysicsWorld* w = Existing();
  if (!w) return {};
  return w->OverlapSphere(centre, radius, layerMask, triggers);
}

bool CheckSphere(const Vec3& centre, float radius, LayerMask layerMask, QueryTriggers triggers) {
  const PhysicsWorld* w = Existing();
  return w && w->CheckSphere(centre, radius, layerMask, triggers);
}

bool CheckSphere(const Vec3& centre, float radius, std::string_view tag, LayerMask layerMask,
                 QueryTriggers triggers) {
  const PhysicsWorld* w = Existing();
  return w && w->CheckSphere(centre, radius, tag, layerMask, triggers);
}

void SyncTransforms() {
  if (PhysicsWorld* w = Running().GetModule<PhysicsWorld>()) w->SyncTransforms();
}

}  // namespace engine::Physics
