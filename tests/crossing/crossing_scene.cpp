/*
 * Builds a level crossing object by object and hands its parts to the crossing component. The
 * crossing object comes first because the arms and zones are created as its children; the train is
 * a separate root object. Places are given in world coordinates, while the arms' angles are local.
 * The two readers look at the live objects, so their answers change from tick to tick.
 */
#include "crossing_scene.h"

#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "game/names/layers.h"

namespace crossingtest {
namespace {

Object& Zone(engine::Engine& e, const std::string& name, Object& parent, const Vec3& at,
             const Vec3& size, const std::string& tag) {
  Object& o = e.CreateObject(name, &parent.transform());
  o.transform().SetPosition(at);
  o.SetTag(tag);
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.SetTrigger(true);
  box.SetSize(size);
  return o;
}

}  // namespace

CrossingScene::CrossingScene(engine::Engine& engine, float track_z, float train_x,
                             float train_length) {
  engine::PhysicsWorld::Of(engine);
  crossing_object = &engine.CreateObject("CaleFerata");
  // The object sits at the middle of its trigger: with 30 and 60 that is x = 45, and the box is 30
  // m wide.
  crossing_object->transform().SetPosition({(trigger_from + trigger_to) / 2, 2, track_z});
  auto& trigger = crossing_object->AddComponent<engine::BoxCollider>();
  trigger.SetTrigger(true);
  trigger.SetSize({trigger_to - trigger_from, 6, 5});

  // Local z is the lift, 0 lying flat and 88 nearly upright. The yaw of 180 points arm0's local +x
  // back towards x = 0, so both arms reach inwards from their own roadside.
  const auto arm = [&](const std::string& name, const Vec3& at, float yaw) {
    Object& o = engine.CreateObject(name, &crossing_object->transform());
    o.transform().SetPosition(at);
    o.transform().SetLocalEulerAngles({0, yaw, 88});
    return &o;
  };
  arm0 = arm("bariera0", {3.5f, 1, track_z - 6}, 180);
  arm1 = arm("bariera1", {-3.5f, 1, track_z + 6}, 0);
  stop0 = &Zone(engine, "dont_cross0", *crossing_object, {1.75f, 1.5f, track_z - 9}, {3.5f, 4, 3},
                "caleferata_go");
  stop1 = &Zone(engine, "dont_cross1", *crossing_object, {-1.75f, 1.5f, track_z + 9}, {3.5f, 4, 3},
                "caleferata_go");
  start = &Zone(engine, "Start0", *crossing_object, {0, 1.5f, track_z - 20}, {7, 4, 4},
                "initiate_caleferata");

  Object& t = engine.CreateObject("Train");
  train = t;
  train->SetTag("train");
  train->SetLayer(game::layers::kTrains);
  train->transform().SetPosition({train_x, 0, track_z});
  train->transform().SetEulerAngles({90, 90, 0});  // up along +x, local -z up
  auto& body = train->AddComponent<engine::RigidBody>();
  body.SetMass(40000);
  // Nothing in this scene would carry the train, so it must not fall.
  body.SetUseGravity(false);
  body.SetFreezeRotation(true);
  auto& hull = train->AddComponent<engine::BoxCollider>();
  // Local up lies along the track, so the box's y is the train's length. Its local z runs from -4
  // to -0.6, which the rotation turns into height.
  hull.SetSize({3, train_length, 3.4f});
  hull.SetCenter({0, 0, -2.3f});  // 0.6 m to 4 m above the rails

  crossing = &crossing_object->AddComponent<game::CaleFerata>();
  crossing->dont_cross0 = stop0;
  crossing->dont_cross1 = stop1;
  crossing->bariera0 = arm0;
  crossing->bariera1 = arm1;
  crossing->train = train;
}

// Any index other than 0 reads arm1.
float CrossingScene::ArmAngle(int arm) const {
  return (arm == 0 ? arm0 : arm1)->transform().localEulerAngles().z;
}

// Gives null once the train has been removed, so callers check the result in each frame.
engine::RigidBody* CrossingScene::TrainBody() const {
  const Object* t = train.get();
  return t ? t->GetComponent<engine::RigidBody>() : nullptr;
}

}  // namespace crossingtest
