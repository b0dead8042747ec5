// Building a drive: which map, route or free-ride content is loaded, where the bus starts and
// how it is wired, which weather applies, and what the weather and device range change.
#include <string>
#include <vector>

#include "drive_fixture.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/vehicle/engine_sound.h"
#include "game/bus/camera_control.h"
#include "game/gameplay/route.h"
#include "game/multiplayer/multiplayer_main.h"

namespace drivetest {
namespace {

using game::Level;
using game::MainGameplay;
namespace RS = engine::RenderSettings;

TEST(DriveNames, MapAndRouteNamesFollowTheMode) {
  struct Case {
    int map, route, free_ride;
    std::string map_name, route_name;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, "tutorial", "map0/route0_tutorial"},
      {0, 0, 1, "map0", "map0/route0_tutorial"},
      {0, 2, 0, "map0", "map0/route2"},
      {3, 0, 0, "map3", "map3/route0"},
      {12, 7, 0, "map12", "map12/route7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map_name + " " + c.route_name);
    Level::map = c.map;
    Level::route = c.route;
    Level::free_ride = c.free_ride;
    EXPECT_EQ(MainGameplay::GetMapName(), c.map_name);
    EXPECT_EQ(MainGameplay::GetRouteName(), c.route_name);
  }
}

// Content for maps 0 (tutorial, career, free ride) and 2 (multiplayer), buses 0 and 5.
class SetupTest : public DriveTest {
 protected:
  SetupTest() {
    const auto map = [](const std::string& name, const std::string& at) {
      return R"({"name": ")" + name + R"(", "components": [{"type": "Map"}],
                 "children": [{"name": "SpawnPoint", "position": )" +
             at + "}]}";
    };
    Write("Maps/tutorial.json", map("tutorial", "[3, 0, 4]"));
    Write("Maps/map0.json", map("map0", "[5, 0, 6]"));
    Write("Maps/map2.json", map("map2", "[7, 0, 8]"));
    Write("Routes/map0/route0_tutorial.json",
          R"({"name": "route_tutorial", "components": [{"type": "Route",
              "weather": "day_rainy", "stations_time": [30, 40]}]})");
    Write("FreeRide/map0.json", R"({"name": "freeride_map0"})");
    std::string points, refs;
    for (int i = 0; i < 8; ++i) {
      const std::string n = std::to_string(i);
      points += std::string(i ? ", " : "") + R"({"name": "S)" + n + R"(", "position": [)" +
                std::to_string(100 + 10 * i) + ", 0, 0]}";
      refs += std::string(i ? ", " : "") + R"({"ref": "S)" + n + R"("})";
    }
    Write("Multiplayer_Maps/mp_map2.json",
          R"({"name": "mp_map2", "components": [{"type": "MultiplayerMain", "SpawnPoints": [)" +
              refs + R"(]}, {"type": "Route", "weather": "night_fog"}], "children": [)" + points +
              "]}");
    const std::string body =
        R"({"type": "VehicleController", "enabled": false},
           {"type": "Vehicle", "enabled": false}, {"type": "EngineSound"})";
    Write("Vehicles/bus0.json", R"({"name": "bus0", "components": [)" + body +
                                    R"(, {"type": "CarCameras", "topCamera": {"ref": "Top"}}],
                                    "children": [{"name": "Top"}]})");
    Write("Vehicles/bus5.json",
          R"({"name": "bus5", "components": [{"type": "DoubleBus", "Front": {"ref": "Front"},
              "Rear": {"ref": "Rear"}}], "children": [{"name": "Front", "components": [)" +
              body + R"(]}, {"name": "Rear"}]})");
    Write("Skyboxes/own.mat", R"({"color": [0.2, 0.3, 0.4]})");
    Write("Skyboxes/sky_fog/sky_fog.mat", R"({"color": [0.5, 0.5, 0.5]})");
    Write("Skyboxes/sky_night/sky_night.mat", R"({"color": [0.05, 0.05, 0.1]})");
    for (const char* fx : {"FX_Rain", "FX_Snow", "Int_Rain"})
      Write(std::string(fx) + ".json", std::string(R"({"name": ")") + fx + R"("})");
  }

  // A camera and a sun, as the gameplay scene has them.
  void FillScene(MainGameplay& g) {
    Object& cam = engine.CreateObject("Main Camera");
    cam.AddComponent<engine::Camera>();
    cam.AddComponent<game::CameraControl>().SetEnabled(false);
    g.main_camera = cam.GetComponent<game::CameraControl>();
    g.sun_light = &engine.CreateObject("Sun").AddComponent<engine::Light>();
  }

  engine::Camera& CameraOf(const MainGameplay& g) {
    return *g.main_camera->object().GetComponent<engine::Camera>();
  }

  void ClearScene() {
    for (Object* o : engine.rootObjects())
      if (o->sceneId() != 0) engine.DestroyImmediate(*o);
  }
};

TEST_F(SetupTest, EachModeLoadsItsWorldStartsTheBusThereAndTakesItsWeather) {
  struct Case {
    const char* what;
    int free_ride, multiplayer, map;
    int freeride_weather;
    std::vector<std::string> loaded;
    std::string weather;
    bool has_route;
  };
  const std::vector<Case> cases = {
      {"tutorial", 0, 0, 0, game::night_snow, {"tutorial", "route_tutorial"}, "day_rainy", true},
      {"free ride", 1, 0, 0, game::night_snow, {"map0", "freeride_map0"}, "night_snow", false},
      {"multiplayer", 0, 1, 2, game::day_foggy, {"map2", "mp_map2"}, "day_foggy", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level::free_ride = c.free_ride;
    Level::multiplayer = c.multiplayer;
    Level::map = c.map;
    Level::freeride_weather = c.freeride_weather;
    const engine::LogCapture log;
    MainGameplay& g = Gameplay(true, [&](MainGameplay& m) { FillScene(m); });

    for (const std::string& name : c.loaded) EXPECT_TRUE(engine.Find(name)) << name;
    EXPECT_EQ(static_cast<bool>(g.route), c.has_route);
    EXPECT_TRUE(g.map);
    EXPECT_TRUE(log.Contains("Weather:" + c.weather)) << "weather of the mode";
    EXPECT_EQ(log.Count("Weather:"), 1);

    ASSERT_TRUE(g.vehicle);
    ASSERT_TRUE(g.vController);
    const engine::Vec3 at = g.vehicle->transform().position();
    if (c.multiplayer) {
      ASSERT_TRUE(g.mp_main);
      EXPECT_EQ(g.mp_main->main.get(), &g.object());
      EXPECT_EQ(at, engine::Vec3(100 + 10 * g.spawn_id, 0, 0));
    } else {
      EXPECT_EQ(at, engine.Find("SpawnPoint")->transform().position());
    }
    EXPECT_EQ(g.vehicle->main.get(), &g);
    EXPECT_EQ(g.main_camera->main.get(), &g);
    EXPECT_EQ(g.main_camera->Target.get(), &g.vehicle->object());
    EXPECT_EQ(g.main_camera->top_camera.get(), engine.Find("Top"));
    EXPECT_FLOAT_EQ(g.vController->handbrakeValue, 1.0f);
    ASSERT_TRUE(g.soundController);
    EXPECT_FALSE(g.soundController->enabled()) << "silent until the engine starts";
    EXPECT_TRUE(g.go);
    ClearScene();
  }
}

TEST_F(SetupTest, ArticulatedBusIsDrivenThroughItsFront) {
  engine.GetModule<engine::PreferenceStore>()->SetInt("vehicle", 5);
  Level::route = 1;  // a career route without content: reported, the bus still comes
  const engine::LogCapture log;
  MainGameplay& g = Gameplay(true, [&](MainGameplay& m) { FillScene(m); });
  ASSERT_TRUE(g.tempVehicle);
  EXPECT_EQ(g.tempVehicle->name(), "bus5");
  ASSERT_TRUE(g.vehicle);
  EXPECT_EQ(g.vehicle->object().name(), "Front");
  EXPECT_EQ(&g.vController->object(), &g.vehicle->object());
  EXPECT_EQ(&g.soundController->object(), &g.vehicle->object());
  EXPECT_TRUE(log.Contains("Routes/map0/route1"));
}

TEST_F(SetupTest, SunnyKeepsTheSceneSkyAndRearViewOtherPresetsReplaceThem) {
  MainGameplay& g = Gameplay(false, [&](MainGameplay& m) { FillScene(m); });
  Object& bus = HandDrivenBus();
  g.vehicle = bus.GetComponent<game::Vehicle>();
  Object& rear = engine.CreateObject("RearCam", &bus.transform());
  g.vehicle->RearCam = &rear.AddComponent<engine::Camera>();
  Object& rain_point = engine.CreateObject("InteriorRain", &bus.transform());
  rain_point.transform().SetLocalPosition({0, 2, 1});
  g.vehicle->interiorRain = &rain_point;
  bus.transform().SetPosition({10, 0, 20});

  const auto own_sky = engine::Resources::Load<engine::Material>("Skyboxes/own");
  ASSERT_TRUE(own_sky);
  RS::SetSkybox(own_sky);
  const engine::Color own_back{0.9f, 0.1f, 0.2f, 1};
  g.vehicle->RearCam->backgroundColor = own_back;

  g.SetWeather(game::day_sunny);
  EXPECT_EQ(RS::skybox(), own_sky);
  EXPECT_EQ(g.vehicle->RearCam->backgroundColor, own_back);
  EXPECT_FLOAT_EQ(RS::fogDensity(), 0.006f);
  EXPECT_FLOAT_EQ(g.sun_light->intensity, 0.95f);
  EXPECT_FALSE(g.fx_weather);

  g.SetWeather(game::night_rainy);
  EXPECT_EQ(RS::skybox(),
            engine::Resources::Load<engine::Material>("Skyboxes/sky_night/sky_night"));
  EXPECT_EQ(g.vehicle->RearCam->backgroundColor, engine::Color(0.1f, 0.1f, 0.1f, 1));
  EXPECT_FLOAT_EQ(g.sun_light->intensity, 0.5f);
  ASSERT_TRUE(g.fx_weather);
  EXPECT_EQ(g.fx_weather->name(), "FX_Rain");
  EXPECT_EQ(g.fx_weather->transform().position(), bus.transform().position());
  ASSERT_TRUE(g.rainInt);
  EXPECT_FALSE(g.rainInt->activeSelf()) << "the camera views switch it on";
  EXPECT_EQ(g.rainInt->transform().parent(), &bus.transform());
  EXPECT_EQ(g.rainInt->transform().position(), rain_point.transform().position());

  // The effect keeps up with the bus once the drive runs.
  bus.transform().SetPosition({30, 0, -5});
  Run(0.05);
  EXPECT_EQ(g.fx_weather->transform().position(), bus.transform().position());
}

TEST_F(SetupTest, DeviceRangeSetsDistancesAndWhetherEveryPresetEndsWithoutFog) {
  struct Case {
    int range;
    float far_clip;  // 1000: the camera's own
    bool fog_off;
  };
  const std::vector<Case> cases = {
      {0, 200, true}, {1, 220, false}, {2, 250, false}, {3, 1000, false}, {-1, 1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    engine.GetModule<engine::PreferenceStore>()->SetInt("devicerange", c.range);
    MainGameplay& g = Gameplay(false, [&](MainGameplay& m) {
      FillScene(m);
      CameraOf(m).layerCullDistances = {5};
    });
    const engine::Camera& cam = CameraOf(g);
    EXPECT_FLOAT_EQ(cam.farClipPlane, c.far_clip);
    if (c.far_clip == 1000) {
      EXPECT_EQ(cam.layerCullDistances, std::vector<float>{5});
    } else {
      std::vector<float> expected(32, 0);
      expected[10] = expected[12] = 170;
      expected[11] = 80;
      EXPECT_EQ(cam.layerCullDistances, expected);
    }
    // Every preset, and a value outside them, ends the same way.
    for (const int w : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
      RS::SetFog(true);
      g.SetWeather(w);
      EXPECT_EQ(RS::fog(), !c.fog_off) << "weather " << w;
    }
    ClearScene();
  }
}

}  // namespace
}  // namespace drivetest
