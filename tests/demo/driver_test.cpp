// The demo driver in a small gameplay scene of its own: a flat road with a bend, a traffic
// light and a final stop, a real bus (controller, body, one door) and the buttons and
// panels a player would use. The driver answers the driving-mode panel, drives by tilt and
// pedal buttons, waits at the red light, goes on green, rests in the stop zone, opens the
// doors and waits for the end panel.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "demo_fixture.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "engine/audio/audio_module.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics.h"
#include "engine/platform/player_prefs.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/rendering.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_module.h"
#include "game/bus/door.h"
#include "game/bus/input_controller.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/demo/demo_driver.h"
#include "game/demo/path_follower.h"
#include "game/gameplay/bus_stop.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/route.h"
#include "game/profile/level.h"
#include "game/traffic/ai_car.h"
#include "game/traffic/ai_traffic.h"
#include "game/traffic/semafor.h"
#include "game/traffic/semafor_part.h"
#include "test_cars.h"
#include "tests/support/temp_dir.h"

namespace kbtest {
namespace {

using engine::Object;

class DriverTest : public DemoFixture {
 protected:
  DriverTest() {
    engine.AddModule<engine::AssetDatabase>(dir.path());
    engine.AddModule<engine::PreferenceStore>(dir / "prefs.db");
    engine.AddModule<engine::InputModule>();
    engine.AddModule<engine::PoolManager>();
    engine.AddModule<engine::AudioModule>(engine::AudioOptions{false, ""});
    engine.AddModule<engine::UiModule>();
    engine::AddRenderSystem(engine, nullptr);
    game::Level::map = 1;
  }

  // Writes the road path where the driver looks for it ("RoutePaths/map1/route0").
  void WritePath(const game::RoutePath& path, float stopS) {
    engine::Json points = engine::Json::array();
    for (const auto& p : path.points) points.push_back({p.x, p.y, p.z});
    int stopIndex = 0;
    while (stopIndex + 1 < static_cast<int>(path.s.size()) && path.s[stopIndex] < stopS)
      ++stopIndex;
    const engine::Json j = {
        {"format", "kerbside-route-path"},
        {"version", 1},
        {"route", "map1/route0"},
        {"points", points},
        {"s", path.s},
        {"stops", {{{"placeholder", "Bus_Stop_Finish"}, {"path_index", stopIndex}}}},
        {"marks", engine::Json::array()}};
    const std::filesystem::path file =
        std::filesystem::path(dir.path()) / "RoutePaths/map1/route0.txt";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << j.dump();
    stopPoint = path.points[stopIndex];
    stopDir = follower(path).DirectionAt(path.s[stopIndex]);
  }

  static game::PathFollower follower(const game::RoutePath& path) {
    return game::PathFollower(path);
  }

  // A child object under parent carrying one button of the given role.
  Object& Button(Object& parent, bool game::InputController::*role) {
    Object& o = engine.CreateObject("Button", &parent.transform());
    (o.AddComponent<game::InputController>().*role) = true;
    return o;
  }

  Object& Panel(const std::string& name, bool active = false) {
    Object& o = engine.CreateObject(name);
    o.SetActive(active);
    return o;
  }

  // The final stop's zone, 14 m long over the lane, centred on the path's stop point.
  void FinalStop() {
    Object& zone = engine.CreateObject("Bus_Stop_Finish");
    zone.SetTag("Bus_Stop");
    zone.transform().SetPosition(stopPoint);
    zone.transform().SetRotation(glm::quatLookAt(-stopDir, engine::kUp));
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.SetTrigger(true);
    box.SetCenter({0, 2, 0});
    box.SetSize({3.5f, 4, 14});
    zone.AddComponent<game::BusStop>().final_stop = true;
  }

  // A junction of two heads; ours (head 1) starts red and gets green after greenTime.
  game::SemaforPart& Light(const engine::Vec3& stopLine, int greenTime) {
    Object& j = engine.CreateObject("Junction");
    auto& semafor = j.AddComponent<game::Semafor>();
    semafor.greenTime = greenTime;
    for (int i = 0; i < 2; ++i) {
      Object& h = engine.CreateObject("Head" + std::to_string(i), &j.transform());
      h.transform().SetPosition(i == 1 ? stopLine : stopLine + engine::Vec3(40, 0, 40));
      auto& box = h.AddComponent<engine::BoxCollider>();
      box.SetTrigger(true);
      box.SetCenter({0, 1.5f, 0});
      box.SetSize({3.7f, 4, 3});
      semafor.semafoare.emplace_back(h.AddComponent<game::SemaforPart>());
    }
    return *semafor.semafoare[1];
  }

  // The bus, the gameplay controller with its panels and buttons, and the driver.
  void Scene(const game::RoutePath& path) {
    Ground();
    engine::Object& bus =
        SpawnBus("VehicleController", path.points.front() + engine::Vec3(0, 0.3f, 0));
    Object& door = engine.CreateObject("Door0", &bus.transform());
    door.AddComponent<game::Door>();
    auto& body = bus.AddComponent<game::Vehicle>();
    body.doors.emplace_back(*door.GetComponent<game::Door>());
    Object& routeObject = engine.CreateObject("Route");
    auto& route = routeObject.AddComponent<game::Route>();
    route.stations_time = {200};
    route.last_route_on_map = true;

    // Everything wakes together, as a scene's objects do, so the buttons find the controller.
    engine::Engine::ConstructionScope scope(engine);
    Object& dashboard = Panel("Panel_Dashboard", true);
    Button(dashboard, &game::InputController::accelerate);
    Button(dashboard, &game::InputController::brake);
    Object& doors = Panel("Panel_Doors");
    Button(doors, &game::InputController::bus_doors);
    Object& mode = Panel("Panel_DrivingMode");
    Button(mode, &game::InputController::options_tilt);
    Object& winfail = Panel("Panel_WinFail");
    Object& withoutNext = Panel("winfail_withoutnext");
    Object& title = engine.CreateObject("Title", &winfail.transform());
    auto& label = title.AddComponent<engine::UiLabel>();

    Object& o = engine.CreateObject("Main");
    main = &o.AddComponent<game::MainGameplay>();
    main->build_drive = false;
    main->tempVehicle = &bus;
    main->vController = bus.GetComponent<game::VehicleController>();
    main->vehicle = &body;
    main->route = &route;
    main->Panel_Dashboard = &dashboard;
    main->Panel_Doors = &doors;
    main->Panel_DrivingMode = &mode;
    main->Panel_WinFail = &winfail;
    main->winfail_withoutnext = &withoutNext;
    main->wf_title = &label;
    body.main = main;
    driver = &o.AddComponent<game::DemoDriver>();
  }

  TempDir dir;
  engine::Vec3 stopPoint{0, 0, 0}, stopDir{0, 0, 1};
  game::MainGameplay* main = nullptr;
  game::DemoDriver* driver = nullptr;
};

TEST_F(DriverTest, FollowsTheBendRestsInTheFinalStopZoneAndWaitsForTheEndPanel) {
  const game::RoutePath path = BendPath({0, 0, -150}, 60, 15, 90, 80);
  WritePath(path, path.length() - 20);
  FinalStop();
  Scene(path);
  game::PathFollower along(path);
  float worstOffset = 0, slowestInZone = 100;
  const bool done = Run(150, [&] {
    const engine::Vec3 p = main->vehicle->transform().position();
    along.Track(p);
    if (along.s() > 5) worstOffset = std::max(worstOffset, std::fabs(along.lateral()));
    if (main->vehicle->entered_bus_stop)
      slowestInZone = std::min(slowestInZone, std::fabs(main->vController->vehicleSpeed));
    return driver->finished();
  });
  ASSERT_TRUE(done) << driver->ResultLine();
  EXPECT_LT(worstOffset, 1.75f) << "out of the lane";
  EXPECT_LT(slowestInZone, 1.0f);
  EXPECT_EQ(game::Level::GetSetDrivingPopup(), 1) << "the driving-mode panel was answered";
  EXPECT_EQ(main->vController->drivingMode, 0) << "tilt was chosen";
  EXPECT_TRUE(main->win_or_fail);
  const std::string line = driver->ResultLine();
  EXPECT_EQ(line.rfind("result: ROUTE COMPLETE! xp=1000 stops=1/1 on_time=1 mistakes=0 ", 0), 0u)
      << line;
  EXPECT_NE(line.find(" distance_km=0.1"), std::string::npos) << line;
}

TEST_F(DriverTest, WaitsAtTheRedLightAndGoesOnGreen) {
  const game::RoutePath path = BendPath({0, 0, -150}, 200, 10, 0, 0);
  WritePath(path, 180);
  FinalStop();
  const engine::Vec3 line = path.points.front() + engine::Vec3(0, 0, 70);
  game::SemaforPart& head = Light(line, 25);
  Scene(path);
  game::PathFollower along(path);
  const float reach = 6.0f;  // the bus template's half length
  bool enteredOnRed = false, waited = false;
  const bool done = Run(150, [&] {
    along.Track(main->vehicle->transform().position());
    const float front = along.s() + reach;
    if (!head.isOn && front > 70 - 1.5f) enteredOnRed = true;
    if (!head.isOn && std::fabs(main->vController->vehicleSpeed) < 1 && front > 50) waited = true;
    return driver->finished();
  });
  ASSERT_TRUE(done) << driver->ResultLine();
  EXPECT_FALSE(enteredOnRed);
  EXPECT_TRUE(waited) << "the bus did not wait near the red light";
  // Leaving the light's zone on green scores, and nothing counted as a mistake.
  EXPECT_EQ(main->tot_mistakes, 0);
  EXPECT_EQ(main->xp_points, 50 + 1000) << driver->ResultLine();
}

// A car in the lane ahead: parked there from the start, or pulling out into the lane close
// in front of the bus while it is under way. The bus stops behind it without touching it and
// drives on to the final stop once the car has gone.
struct Obstacle {
  const char* name;
  float carS;  // where the car's centre stands on the path
  float
      appearAt;  // the car pulls out when the bus's front reaches this s (0: there from the start)
};

class DriverObstacleTest : public DriverTest, public ::testing::WithParamInterface<Obstacle> {
 protected:
  // A car's body: a solid box with a rigid body that nothing pushes, on a layer of its own
  // (the fixture's bus is on the default layer, which the driver's sweep leaves out).
  Object& Car(const engine::Vec3& at) {
    Object& car = engine.CreateObject("Car");
    car.SetLayer(9);
    car.transform().SetPosition(at);
    auto& box = car.AddComponent<engine::BoxCollider>();
    box.SetCenter({0, 0.8f, 0});
    box.SetSize({1.9f, 1.5f, kCarLength});
    car.AddComponent<engine::RigidBody>().SetKinematic(true);
    return car;
  }

  static constexpr float kCarLength = 4.5f;
};

TEST_P(DriverObstacleTest, StopsBehindTheCarAndGoesOnWhenItHasGone) {
  const Obstacle o = GetParam();
  const game::RoutePath path = BendPath({0, 0, -150}, 220, 10, 0, 0);
  WritePath(path, 200);
  FinalStop();
  Scene(path);
  const engine::Vec3 carAt = path.points.front() + engine::Vec3(0, 0, o.carS);
  Object* car = o.appearAt > 0 ? nullptr : &Car(carAt);
  game::PathFollower along(path);
  const float reach = 6.0f;  // the bus template's half length
  float closest = 1e9f, speedWhenCarCame = 0;
  double restedFor = 0;
  bool carGone = false;
  const bool done = Run(200, [&] {
    along.Track(main->vehicle->transform().position());
    const float front = along.s() + reach;
    const float speed = std::fabs(main->vController->vehicleSpeed);  // km/h
    if (!car && !carGone && front >= o.appearAt) {
      car = &Car(carAt);
      speedWhenCarCame = speed;
    }
    if (car && !carGone) {
      closest = std::min(closest, o.carS - kCarLength / 2 - front);
      restedFor = speed < 0.5f ? restedFor + 1.0 / 60 : 0;
      if (restedFor > 5) {
        engine.Destroy(*car);
        carGone = true;
      }
    }
    return driver->finished();
  });
  ASSERT_TRUE(carGone) << o.name << ": the bus never came to rest behind the car; "
                       << driver->ResultLine();
  EXPECT_GT(closest, 1.0f) << o.name << ": the bus ran into the car";
  EXPECT_LT(closest, 12.0f) << o.name << ": the bus stopped far short of the car";
  if (o.appearAt > 0) {
    EXPECT_GT(speedWhenCarCame, 30.0f) << o.name << ": the bus was not under way";
  }
  ASSERT_TRUE(done) << o.name << ": " << driver->ResultLine();
  EXPECT_EQ(driver->ResultLine().rfind("result: ROUTE COMPLETE! ", 0), 0u) << driver->ResultLine();
}

INSTANTIATE_TEST_SUITE_P(Cars, DriverObstacleTest,
                         // Pulling out, the car's back is 17.75 m ahead of the bus's front at
                         // town speed: little more than the bus needs to stop in.
                         ::testing::Values(Obstacle{"parked_in_the_lane", 90, 0},
                                           Obstacle{"pulls_out_ahead", 110, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

// The city's traffic in the lane: stand-in cars of the traffic pool driving themselves along a
// waypoint container laid over the bus's road. The bus never touches one.
class DriverTrafficTest : public DriverTest {
 protected:
  // A container along the path from s `from`, every 6 m, and its spawner (which places no
  // cars of its own); a car started on it at its first waypoint.
  game::AI_Car& CarAhead(const game::RoutePath& path, float from, float to) {
    if (!pool) pool = &traffictest::BuildTrafficPool(engine);
    std::vector<engine::Vec3> points;
    const game::PathFollower f(path);
    for (float x = from; x <= to; x += 6) points.push_back(f.PointAt(x));
    Object& c = traffictest::BuildContainer(engine, points, false);
    auto& s = engine.CreateObject("Spawner").AddComponent<game::AI_Traffic>();
    s.Go(c, main->vehicle->object(), 1e6f, 1e6f + 1, false, false, -10, false, false);
    s.Spawn(s.waypoints[0].get(), 1);
    for (game::AI_Car* car : engine.FindObjectsOfType<game::AI_Car>())
      if (car->trafficScript == &s) return *car;
    throw std::runtime_error("no car was placed");
  }

  // Metres between the bus's front and the car's back along the straight road (+z).
  float Gap(const game::AI_Car& car) const {
    return car.transform().position().z - traffictest::kCarLength / 2 -
           (main->vehicle->transform().position().z + kReach);
  }

  static constexpr float kReach = 6.0f;  // the bus template's half length
  engine::SpawnPool* pool = nullptr;
};

// A car ahead stops at a red light; the bus stops behind it, and when the light turns green
// follows it through; the bus never comes within a metre of it and finishes the route.
TEST_F(DriverTrafficTest, WaitsBehindACarStoppedAtTheLightAndFollowsItOnGreen) {
  const game::RoutePath path = BendPath({0, 0, -150}, 220, 10, 0, 0);
  WritePath(path, 200);
  FinalStop();
  game::SemaforPart& head = Light(path.points.front() + engine::Vec3(0, 0, 90), 25);
  Scene(path);
  game::AI_Car& car = CarAhead(path, 30, 210);
  float closest = 1e9f;
  bool queued = false, carHeld = false;
  const bool done = Run(200, [&] {
    if (car.go) {
      closest = std::min(closest, Gap(car));
      if (!head.isOn && car.semafor.get() == &head &&
          glm::length(car.object().GetComponent<engine::RigidBody>()->velocity()) < 0.1f) {
        carHeld = true;
        if (std::fabs(main->vController->vehicleSpeed) < 0.5f && Gap(car) < 12) queued = true;
      }
    }
    return driver->finished();
  });
  ASSERT_TRUE(done) << driver->ResultLine();
  EXPECT_TRUE(carHeld) << "the car did not stop at the red light";
  EXPECT_TRUE(queued) << "the bus did not wait behind the car";
  EXPECT_GT(closest, 1.0f) << "the bus ran into the car";
  EXPECT_EQ(driver->ResultLine().rfind("result: ROUTE COMPLETE! ", 0), 0u) << driver->ResultLine();
  EXPECT_EQ(main->tot_mistakes, 0) << driver->ResultLine();
}

// A car a little way ahead drives on slower than the bus would: the bus keeps behind it at
// its pace (the open road would see the bus at 45 km/h) until the car's path ends.
TEST_F(DriverTrafficTest, FollowsASlowerCarWithoutTouchingIt) {
  // The whole length of the fixture's ground.
  const game::RoutePath path = BendPath({0, 0, -232}, 460, 10, 0, 0);
  WritePath(path, 440);
  FinalStop();
  Scene(path);
  game::AI_Car& car = CarAhead(path, 40, 420);
  float closest = 1e9f, fastest = 0;
  const bool done = Run(200, [&] {
    if (car.go) {
      closest = std::min(closest, Gap(car));
      fastest = std::max(fastest, std::fabs(main->vController->vehicleSpeed));
    }
    return driver->finished();
  });
  ASSERT_TRUE(done) << driver->ResultLine();
  EXPECT_GT(closest, 1.0f) << "the bus ran into the car";
  EXPECT_LT(fastest, 40.0f) << "the bus did not keep to the car's pace";
  EXPECT_GT(fastest, 25.0f);
  EXPECT_EQ(main->tot_mistakes, 0) << driver->ResultLine();
}

// Held by a car of the traffic that does not move, the bus waits however long (the car gives
// its place up in time); it does not edge past it as it would past anything else.
TEST_F(DriverTrafficTest, WaitsForATrafficCarRatherThanEdgingPastIt) {
  const game::RoutePath path = BendPath({0, 0, -150}, 220, 10, 0, 0);
  WritePath(path, 200);
  FinalStop();
  Scene(path);
  Object& stuck = traffictest::BuildCar(engine, "stuck");
  stuck.transform().SetPosition(path.points.front() + engine::Vec3(0, 0, 90));
  stuck.GetComponent<engine::RigidBody>()->SetKinematic(true);
  const float back = 90 - traffictest::kCarLength / 2;
  float closest = 1e9f;
  Run(80, [&] {
    const float front = main->vehicle->transform().position().z + kReach - path.points.front().z;
    closest = std::min(closest, back - front);
    return false;
  });
  EXPECT_GT(closest, 1.0f) << "the bus edged into the car";
  EXPECT_LT(closest, 12.0f) << "the bus did not come up to the car";
  engine.Destroy(stuck);
  ASSERT_TRUE(Run(100, [&] { return driver->finished(); })) << driver->ResultLine();
  EXPECT_EQ(driver->ResultLine().rfind("result: ROUTE COMPLETE! ", 0), 0u) << driver->ResultLine();
}

// A car crosses the road ahead as the bus comes: the bus lets it pass and touches nothing.
TEST_F(DriverTrafficTest, LetsACarCrossingAheadPass) {
  const game::RoutePath path = BendPath({0, 0, -150}, 220, 10, 0, 0);
  WritePath(path, 200);
  FinalStop();
  Scene(path);
  Object& crossing = traffictest::BuildCar(engine, "crossing");
  crossing.transform().SetPosition(path.points.front() + engine::Vec3(-14, 0, 110));
  crossing.transform().SetEulerAngles({0, 90, 0});
  auto& body = *crossing.GetComponent<engine::RigidBody>();
  bool started = false;
  int touches = 0;
  const bool done = Run(200, [&] {
    const float front = main->vehicle->transform().position().z + kReach - path.points.front().z;
    if (!started && front > 110 - 32) started = true;
    if (started && crossing.transform().position().x < 30) body.SetVelocity({5, 0, 0});
    touches = main->tot_mistakes;
    return driver->finished();
  });
  ASSERT_TRUE(done) << driver->ResultLine();
  EXPECT_TRUE(started);
  EXPECT_GT(crossing.transform().position().x, 20) << "the crossing car was held up";
  EXPECT_EQ(touches, 0) << driver->ResultLine();
}

}  // namespace
}  // namespace kbtest
