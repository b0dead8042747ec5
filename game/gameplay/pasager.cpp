#include "game/gameplay/pasager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/pool/pool_manager.h"
#include "engine/pool/spawn_pool.h"
#include "game/bus/vehicle.h"

namespace game {

KB_COMPONENT(Pasager)

namespace {

bool Near(const engine::Object& figure, const std::vector<engine::Ref<engine::Object>>& points,
          size_t i) {
  if (i >= points.size() || !points[i]) return false;
  return glm::distance(figure.transform().position(), points[i]->transform().position()) <
         Pasager::kArrival;
}

}  // namespace

void Pasager::GoToBus(engine::Ref<engine::Object> v) {
  veh = std::move(v);
  ExitBus();  // the same walk; only the end differs
}

void Pasager::ExitBus() {
  if (anim) anim->CrossFade(anim_name);
  if (path_follow) path_follow->StartMove();
}

void Pasager::ExitAlong(const std::vector<engine::Vec3>& steps) {
  for (size_t i = 0; i < steps.size() && i < 4 && i < path_points.size(); ++i)
    if (engine::Object* point = path_points[i].get()) point->transform().SetPosition(steps[i]);
  ExitBus();
}

void Pasager::LateUpdate() {
  if (exit_bus) {
    if (!Near(object(), path_points, 3)) return;
    if (anim) anim->Stop();
    // The pool holds the whole figure, whose root carries this one as its "Passenger" child.
    engine::Object& root = transform().root().object();
    if (engine::SpawnPool* pool = engine::PoolManager::Pools("exitpass");
        pool && pool->IsSpawned(root.transform()))
      pool->Despawn(root);
    else
      root.SetActive(false);  // not from the pool (or no pool): at least leave the street
    return;
  }
  // Waiting figures have no bus yet; only one sent to a bus can sit down.
  if (!veh || !Near(object(), path_points, 4)) return;
  if (Vehicle* bus = veh->GetComponent<Vehicle>())
    bus->AddPassengerSitDown(tip_pasager);
  else
    engine::Log::Error("Pasager '" + name() + "': the bus object '" + veh->name() +
                       "' has no Vehicle; the passenger is not counted");
  if (anim) anim->Stop();
  object().SetActive(false);
}

}  // namespace game
