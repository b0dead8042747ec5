#pragma once
// The physics API in one include: the world, rigid bodies, colliders, joints, and static
// facades over the running engine's world in the manner of the game's code
// (Physics::Raycast(...)). The facades raise NullReferenceError when no engine is running.
#include <optional>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"

namespace engine::Physics {

PhysicsWorld& world();

Vec3 gravity();
void SetGravity(const Vec3& g);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool on);
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                  float maxDistance = kInfinity,
                                  LayerMask layerMask = kDefaultRaycastLayers,
                                  QueryTriggers triggers = QueryTriggers::UseGlobal);
// The same, in the out-parameter form: true and hit filled when something was hit.
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
             float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::UseGlobal);
std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                   float maxDistance = kInfinity,
                                   LayerMask layerMask = kDefaultRaycastLayers,
                                   QueryTriggers triggers = QueryTriggers::UseGlobal);
std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                     float maxDistance = kInfinity,
                                     LayerMask layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius,
                                     LayerMask layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
bool CheckSphere(const Vec3& centre, float radius, LayerMask layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
bool CheckSphere(const Vec3& centre, float radius, std::string_view tag,
                 LayerMask layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
void SyncTransforms();

}  // namespace engine::Physics
