// The bus templates as the game loads them: every template of the three kinds loads and
// instantiates cleanly, every driven bus has its body data wired, the garage figures agree
// with the driven bus's engine, and the generator writes the same bytes on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "bus_tree.h"
#include "content/buses/bus_catalog.h"
#include "content/buses/buses_writer.h"
#include "content/content_writer.h"
#include "engine/assets/asset_database.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/joints.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/projector.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/text_mesh.h"
#include "engine/vehicle/vehicle.h"
#include "game/bus/car_cameras.h"
#include "game/bus/car_color.h"
#include "game/bus/door.h"
#include "game/bus/double_bus.h"
#include "game/bus/mirror.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/bus/vehicle_light.h"
#include "game/bus/wipers.h"
#include "game/frontend/showroom_vehicle.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using content::buses::kBusCount;
using engine::Object;

class BusTemplates : public ::testing::Test {
 protected:
  BusTemplates() {
    engine.AddModule<engine::AssetDatabase>(kbtest::BusTree::Root());
    engine::AddRenderSystem(engine, nullptr);
  }
  // The object that carries the driving parts: the root, or the front of an articulated bus.
  Object& DrivenSection(Object& bus) {
    if (auto* d = bus.GetComponent<game::DoubleBus>()) return *d->Front;
    return bus;
  }
  engine::Engine engine;
};

std::vector<std::string> Errors(const engine::LogCapture& log) {
  std::vector<std::string> errors;
  for (const std::string& l : log.lines())
    if (l.rfind("[error]", 0) == 0 || l.rfind("[warning]", 0) == 0) errors.push_back(l);
  return errors;
}

TEST_F(BusTemplates, EveryTemplateLoadsAndInstantiatesWithoutALoggedProblem) {
  EXPECT_EQ(kbtest::BusTree::GeneratorErrors(), std::vector<std::string>{});
  const std::vector<std::string> paths = content::BusPaths();
  ASSERT_EQ(paths.size(), 3u * kBusCount);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const engine::LogCapture log;
    Object* bus = kbtest::LoadBus(engine, path);
    ASSERT_TRUE(bus);
    EXPECT_EQ(bus->name(), "bus" + path.substr(path.rfind("bus") + 3));
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
    engine.DestroyImmediate(*bus);
  }
}

// Every reference the body component and its companions need, for every driven bus.
TEST_F(BusTemplates, EveryDrivenBusHasItsBodyDataWired) {
  for (int n = 0; n < kBusCount; ++n) {
    SCOPED_TRACE("bus" + std::to_string(n));
    Object* bus = kbtest::LoadBus(engine, content::buses::DrivenPath(n));
    ASSERT_TRUE(bus);
    Object& front = DrivenSection(*bus);
    game::Vehicle* v = front.GetComponent<game::Vehicle>();
    ASSERT_TRUE(v);
    EXPECT_TRUE(front.GetComponent<game::VehicleController>());
    EXPECT_TRUE(front.GetComponent<engine::EngineSound>());
    for (const bool has : {front.GetComponent<engine::Drivetrain>() != nullptr,
                           front.GetComponent<engine::CarDynamics>() != nullptr,
                           front.GetComponent<engine::BodyDamage>() != nullptr,
                           front.GetComponent<engine::RigidBody>() != nullptr})
      EXPECT_TRUE(has);

    // The body's collider is on a layer of its own and tagged as the player's bus.
    auto* collider = front.GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(collider);
    EXPECT_NE(front.layer(), 0);
    EXPECT_EQ(front.tag(), "Car");

    // The front display shows the bus's destination, reading to someone ahead of the bus.
    engine::Transform* destination = front.transform().Find("Destination");
    ASSERT_TRUE(destination);
    auto* text = destination->object().GetComponent<engine::TextMesh>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, content::buses::Bus(n).destination);
    EXPECT_LT(glm::dot(destination->forward(), front.transform().forward()), -0.99f);

    ASSERT_FALSE(v->doors.empty());
    for (const auto& d : v->doors) ASSERT_TRUE(d);
    EXPECT_TRUE(v->doors[0]->open_degrees == -90 || v->doors[0]->open_degrees == 90);
    EXPECT_FALSE(v->doors[0]->doors_open);

    for (int t = 0; t < game::Vehicle::kSeatGroups; ++t) {
      const std::vector<engine::Ref<Object>>* groups[] = {
          &v->passengers_sit_tip0, &v->passengers_sit_tip1, &v->passengers_sit_tip2,
          &v->passengers_sit_tip3, &v->passengers_sit_tip4, &v->passengers_sit_tip5,
          &v->passengers_sit_tip6};
      ASSERT_GE(groups[t]->size(), 3u) << "seat group " << t;
      for (const auto& f : *groups[t]) {
        ASSERT_TRUE(f) << "seat group " << t;
        EXPECT_FALSE(f->activeSelf()) << "seated figures start hidden";
        EXPECT_TRUE(f->GetComponent<engine::MeshRenderer>());
      }
    }

    ASSERT_EQ(v->passenger_steps.size(), 4u);
    ASSERT_EQ(v->exit_steps.size(), 4u);
    for (const auto& p : v->passenger_steps) EXPECT_TRUE(p);
    for (const auto& p : v->exit_steps) EXPECT_TRUE(p);
    // Boarding climbs from the kerb into the bus; alighting comes down to the kerb.
    const engine::Transform& root = front.transform();
    const engine::Vec3 kerbIn =
        root.InverseTransformPoint(v->passenger_steps[0]->transform().position());
    const engine::Vec3 seatIn =
        root.InverseTransformPoint(v->passenger_steps[3]->transform().position());
    const engine::Vec3 kerbOut =
        root.InverseTransformPoint(v->exit_steps[3]->transform().position());
    const float halfWidth = collider->size().x / 2;
    EXPECT_GT(kerbIn.x, halfWidth) << "the first boarding point is outside, on the kerb side";
    EXPECT_LT(std::fabs(seatIn.x), halfWidth) << "the last boarding point is inside";
    EXPECT_GT(seatIn.y, kerbIn.y);
    EXPECT_GT(kerbOut.x, halfWidth);
    EXPECT_TRUE(v->exit_spawn_point);

    for (const auto* lamps : {&v->low_beam, &v->high_beam, &v->stops, &v->blinkers_left,
                              &v->blinkers_right, &v->rear_lights}) {
      ASSERT_FALSE(lamps->empty());
      for (const auto& l : *lamps) {
        ASSERT_TRUE(l);
        EXPECT_TRUE(l->matOn && l->matOff) << l->name();
        EXPECT_NE(l->matOn.get(), l->matOff.get()) << l->name();
        EXPECT_TRUE(l->object().GetComponent<engine::MeshRenderer>()) << l->name();
      }
    }
    ASSERT_TRUE(v->projection_light);
    EXPECT_TRUE(v->projection_light->GetComponent<engine::Projector>());
    ASSERT_TRUE(v->wipers);
    EXPECT_TRUE(v->wipers->wiper_l && v->wipers->wiper_r);
    EXPECT_NE(v->wipers->wiper_l.get(), v->wipers->wiper_r.get());
    ASSERT_FALSE(v->mirrors.empty());
    for (const auto& m : v->mirrors) {
      ASSERT_TRUE(m);
      EXPECT_TRUE(m->object().GetComponent<engine::MeshRenderer>());
    }
    ASSERT_TRUE(v->RearCam);
    EXPECT_FALSE(v->RearCam->enabled()) << "the rear-view camera starts disabled";
    EXPECT_TRUE(v->interiorRain);
    EXPECT_TRUE(v->stop_cam_pos);

    for (const auto* s : {&v->sound_door_open, &v->sound_door_close, &v->sound_passengers,
                          &v->sound_blink, &v->sound_reverse, &v->sound_horn, &v->start_engine}) {
      ASSERT_TRUE(*s);
      EXPECT_TRUE((*s)->clip) << (*s)->name();
    }
    ASSERT_FALSE(v->sounds_air.empty());
    for (const auto& s : v->sounds_air) EXPECT_TRUE(s && s->clip);
    ASSERT_TRUE(v->smoke_system);
    EXPECT_FALSE(v->smoke_system->playOnAwake);
    ASSERT_TRUE(v->crash_particles);
    EXPECT_FALSE(v->crash_particles->activeSelf());
    EXPECT_TRUE(v->crash_particles->GetComponent<engine::ParticleSystem>());

    // Cameras and the meshes swapped between the interior and exterior views.
    auto* cams = front.GetComponent<game::CarCameras>();
    ASSERT_TRUE(cams);
    for (const auto* p : {&cams->interiorCamera, &cams->topCamera, &cams->interiorCamera2,
                          &cams->CameraLookAtPoint})
      EXPECT_TRUE(*p);
    if (cams->needs_interior_change) {
      EXPECT_TRUE(cams->interiorMesh && cams->exteriorMesh);
    }
    if (cams->needs_human_hide) {
      EXPECT_TRUE(cams->human_mesh);
    }
    ASSERT_TRUE(cams->exteriorMesh);
    EXPECT_TRUE(cams->exteriorMesh->GetComponent<game::CarColor>());
    // The driver's eye is inside the body, above the dashboard.
    const engine::Vec3 eye =
        root.InverseTransformPoint(cams->interiorCamera->transform().position());
    EXPECT_LT(std::fabs(eye.x), halfWidth);
    EXPECT_GT(eye.y, 1.4f);

    // Every wheel model is wired for the body dynamics to place.
    for (engine::Wheel* w : front.GetComponent<engine::Axles>()->allWheels()) EXPECT_TRUE(w->model);
    auto* dash = front.GetComponentInChildren<engine::Dashboard>();
    ASSERT_TRUE(dash);
    EXPECT_TRUE(dash->rpmNeedle && dash->speedNeedle);
    engine.DestroyImmediate(*bus);
  }
}

TEST_F(BusTemplates, OnlyBusesFiveAndThirteenAreArticulatedOnAHinge) {
  for (int n = 0; n < kBusCount; ++n) {
    SCOPED_TRACE("bus" + std::to_string(n));
    Object* bus = kbtest::LoadBus(engine, content::buses::DrivenPath(n));
    ASSERT_TRUE(bus);
    auto* d = bus->GetComponent<game::DoubleBus>();
    if (n != 5 && n != 13) {
      EXPECT_FALSE(d);
      EXPECT_TRUE(bus->GetComponent<game::Vehicle>());
      engine.DestroyImmediate(*bus);
      continue;
    }
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->Front && d->Rear);
    for (const bool has : {d->Front->GetComponent<game::VehicleController>() != nullptr,
                           d->Front->GetComponent<engine::EngineSound>() != nullptr,
                           d->Front->GetComponent<game::Vehicle>() != nullptr})
      EXPECT_TRUE(has) << "the front carries the controller, engine sound and body";
    EXPECT_FALSE(bus->GetComponent<game::Vehicle>());
    auto* hinge = d->Rear->GetComponent<engine::HingeJoint>();
    ASSERT_TRUE(hinge);
    EXPECT_EQ(hinge->connectedBody(), d->Front->GetComponent<engine::RigidBody>());
    EXPECT_TRUE(d->Rear->GetComponent<engine::RigidBody>());
    EXPECT_EQ(d->Rear->tag(), "Car");
    EXPECT_NE(d->Rear->layer(), 0);
    // The rear section brakes with the driver's controller.
    auto* rearDynamics = d->Rear->GetComponent<engine::CarDynamics>();
    ASSERT_TRUE(rearDynamics);
    EXPECT_EQ(rearDynamics->controller.get(), d->Front->GetComponent<game::VehicleController>());
    engine.DestroyImmediate(*bus);
  }
}

// The garage shows what the bus drives like: its horsepower and torque are the driven
// template's engine, and later buses are no weaker.
TEST_F(BusTemplates, GarageFiguresMatchTheDrivenBusAndRiseWithTheUnlockOrder) {
  float lastPower = 0;
  for (int n = 0; n < kBusCount; ++n) {
    SCOPED_TRACE("bus" + std::to_string(n));
    Object* shown = kbtest::LoadBus(engine, content::buses::GaragePath(n));
    Object* driven = kbtest::LoadBus(engine, content::buses::DrivenPath(n));
    ASSERT_TRUE(shown && driven);
    auto* figures = shown->GetComponent<game::ShowroomVehicle>();
    ASSERT_TRUE(figures);
    auto* train = DrivenSection(*driven).GetComponent<engine::Drivetrain>();
    ASSERT_TRUE(train);
    EXPECT_EQ(figures->horsepower, static_cast<int>(std::lround(train->maxPower * 1.36f)));
    EXPECT_EQ(figures->torque, static_cast<int>(std::lround(train->maxTorque)));
    EXPECT_GT(figures->max_passengers, 20);
    EXPECT_GE(train->maxPower, lastPower);
    lastPower = train->maxPower;
    EXPECT_FALSE(shown->GetComponentInChildren<engine::RigidBody>()) << "a display copy";
    engine.DestroyImmediate(*shown);
    engine.DestroyImmediate(*driven);
  }
}

TEST_F(BusTemplates, ReplicasCarrySwitchableLampsAndNoDrivingParts) {
  for (int n = 0; n < kBusCount; ++n) {
    SCOPED_TRACE("bus" + std::to_string(n));
    Object* bus = kbtest::LoadBus(engine, content::buses::RemotePath(n));
    ASSERT_TRUE(bus);
    EXPECT_GE(bus->GetComponentsInChildren<game::VehicleLight>().size(), 12u);
    EXPECT_FALSE(bus->GetComponentInChildren<game::Vehicle>());
    EXPECT_FALSE(bus->GetComponentInChildren<engine::CarDynamics>());
    EXPECT_NE(bus->tag(), "Car") << "only the player's bus is the car the traffic avoids";
    engine.DestroyImmediate(*bus);
  }
}

TEST(BusGenerator, WritesTheSameBytesEveryRun) {
  kbtest::TempDir a, b;
  content::ContentWriter outA(a.path()), outB(b.path());
  content::WriteBuses(outA, 7);
  content::WriteBuses(outB, 7);
  ASSERT_EQ(outA.written(), outB.written());
  ASSERT_FALSE(outA.written().empty());
  for (const auto& entry : fs::recursive_directory_iterator(a.path())) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), a.path());
    ASSERT_EQ(kbtest::ReadAll(entry.path().string()),
              kbtest::ReadAll((fs::path(b.path()) / rel).string()))
        << rel;
  }
}

}  // namespace
