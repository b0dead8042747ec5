// Building the drive: the world (map, route or free ride), the bus and its wiring, the weather
// and the device range, and the panels shown at the start.
#include <array>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/engine_sound.h"
#include "engine/vehicle/skidmarks.h"
#include "game/ads/ads_manager.h"
#include "game/bus/cam_interior.h"
#include "game/bus/camera_control.h"
#include "game/bus/car_cameras.h"
#include "game/bus/double_bus.h"
#include "game/bus/input_controller.h"
#include "game/bus/touch_steering_wheel.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/gameplay/hud_util.h"
#include "game/gameplay/main_gameplay.h"
#include "game/gameplay/map.h"
#include "game/gameplay/route.h"
#include "game/multiplayer/multiplayer_main.h"
#include "game/names/layers.h"
#include "game/profile/level.h"
#include "game/profile/weather.h"
#include "game/telemetry/analytics_logger.h"
#include "game/traffic/ai_traffic.h"
#include "game/traffic/draw_waypoints.h"

namespace game {
namespace {

using engine::Color;

struct WeatherPreset {
  Color ambient;
  Color fog;
  float fog_density;
  float sun;
  const char* skybox;  // null: the scene keeps its own sky
  const char* effect;  // null: no precipitation
};

constexpr const char* kSkyFog = "Skyboxes/sky_fog/sky_fog";
constexpr const char* kSkyNight = "Skyboxes/sky_night/sky_night";

constexpr std::array<WeatherPreset, 8> kPresets = {{
    {{0.302f, 0.169f, 0.082f, 1}, {0.8f, 0.753f, 0.702f, 1}, 0.006f, 0.95f, nullptr, nullptr},
    {{0.4f, 0.4f, 0.4f, 1}, {0.32f, 0.32f, 0.32f, 1}, 0.008f, 0.85f, kSkyFog, "FX_Rain"},
    {{0.294f, 0.4f, 0.565f, 1}, {0.349f, 0.482f, 0.584f, 1}, 0.015f, 0.85f, kSkyFog, "FX_Snow"},
    {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, 0.015f, 0.85f, kSkyFog, nullptr},
    {{0.3f, 0.3f, 0.363f, 1}, {0.05f, 0.05f, 0.05f, 1}, 0.008f, 0.63f, kSkyNight, nullptr},
    {{0.4f, 0.4f, 0.463f, 1}, {0.1f, 0.1f, 0.1f, 1}, 0.009f, 0.5f, kSkyNight, "FX_Rain"},
    {{0.294f, 0.4f, 0.565f, 1}, {0.349f, 0.482f, 0.584f, 1}, 0.015f, 0.1f, kSkyNight, "FX_Snow"},
    {{0.4f, 0.4f, 0.463f, 1}, {0.1f, 0.1f, 0.1f, 1}, 0.017f, 0.05f, kSkyNight, nullptr},
}};

// Instantiates a template of the content store; null, with a line saying what the drive
// lacks, when the path does not load. A drive cannot go on without a needed template.
engine::Object* Spawn(const std::string& path, const engine::Vec3& position,
                      const engine::Quat& rotation, const char* what, bool needed = false) {
  const auto t = engine::Resources::Load<engine::ObjectTemplate>(path);
  engine::Object* o = t ? engine::Instantiate(*t, position, rotation) : nullptr;
  if (!o)
    engine::Log::Error("MainGameplay: the " + std::string(what) + " template \"" + path +
                       "\" did not load" + (needed ? "" : "; the drive goes on without it"));
  return o;
}

// One traffic spawner per waypoint container of the map, on the controller's object, placing
// cars around the bus. Content without the "Traffic" pool (no car models yet, an older
// asset tree) drives without traffic.
void StartTraffic(MainGameplay& g) {
  const Map* m = g.map.get();
  Vehicle* bus = g.vehicle.get();
  if (!m || !bus || m->waypoints.empty() || !AI_Traffic::Enabled()) return;
  const engine::PoolManager* pools = g.engine().GetModule<engine::PoolManager>();
  if (!pools || !pools->Contains(AI_Traffic::kPool)) {
    engine::Log::Warning(std::string("MainGameplay: the scene has no \"") + AI_Traffic::kPool +
                         "\" object pool; the drive has no traffic");
    return;
  }
  const Route* r = g.route.get();
  const bool lights = Level::free_ride == 0 && r && r->AI_Traffic_Lights_On;
  for (const engine::Ref<DrawWaypoints>& ref : m->waypoints) {
    DrawWaypoints* c = ref.get();
    if (!c) {
      engine::Log::Error("MainGameplay: map \"" + MainGameplay::GetMapName() +
                         "\" lists a waypoint container that is missing; it gets no traffic");
      continue;
    }
    AI_Traffic& spawner = g.object().AddComponent<AI_Traffic>();
    spawner.Go(c->object(), bus->object(), m->min_traffic_spawn_dist, m->max_traffic_spawn_dist,
               c->closed, c->Highway, c->max_cars, false, lights);
  }
}

// Without its map there is no ground under the bus, and without the bus nothing to drive: such
// a drive goes back to the main menu, saying what it lacks. (A room's drive keeps to the room.)
void LeaveDriveWithoutMapOrBus(MainGameplay& g) {
  if (Level::multiplayer != 0 || (g.tempMap && g.vehicle)) return;
  const std::string lacks = !g.tempMap
                                ? "map \"Maps/" + MainGameplay::GetMapName() + "\""
                                : "bus \"Vehicles/bus" + std::to_string(Level::GetVehicle()) + "\"";
  engine::Log::Error("MainGameplay: the drive cannot run without its " + lacks +
                     "; back to the main menu");
  Level::loadGame = 0;
  g.engine().scenes().LoadScene("LoadGameplay");
}

engine::Camera* CameraOf(const engine::Ref<CameraControl>& control) {
  CameraControl* c = control.get();
  return c ? c->object().GetComponent<engine::Camera>() : nullptr;
}

}  // namespace

std::string MainGameplay::GetMapName() {
  if (Level::free_ride != 0 || Level::map != 0 || Level::route != 0)
    return "map" + std::to_string(Level::map);
  return "tutorial";
}

std::string MainGameplay::GetRouteName() {
  if (Level::map == 0 && Level::route == 0) return "map0/route0_tutorial";
  return "map" + std::to_string(Level::map) + "/route" + std::to_string(Level::route);
}

void MainGameplay::DeviceRange() {
  switch (Level::GetDeviceRange()) {
    case 0:
      CameraCullDistances(200, 170, 80);
      disable_fog = true;
      break;
    case 1:
      CameraCullDistances(220, 170, 80);
      disable_fog = false;
      break;
    case 2:
      CameraCullDistances(250, 170, 80);
      disable_fog = false;
      break;
    default:
      break;  // an unknown class keeps the scene's own distances and fog
  }
}

void MainGameplay::CameraCullDistances(float normal, float t, float s) {
  engine::Camera* cam = CameraOf(main_camera);
  if (!cam) return;
  cam->farClipPlane = normal;
  std::vector<float> distances(32, 0.0f);
  distances[layers::kTrees] = t;
  distances[layers::kStreetFurniture] = s;
  distances[layers::kTallFurniture] = t;
  cam->layerCullDistances = std::move(distances);
}

void MainGameplay::SetWeather(int w) {
  engine::Log::Info("Weather:" + WeatherName(w));
  if (w >= 0 && w < static_cast<int>(kPresets.size())) {
    const WeatherPreset& p = kPresets[static_cast<size_t>(w)];
    engine::RenderSettings::SetAmbientLight(p.ambient);
    engine::RenderSettings::SetFogColor(p.fog);
    engine::RenderSettings::SetFogDensity(p.fog_density);
    if (engine::Light* sun = sun_light.get()) sun->intensity = p.sun;
    if (p.skybox) {
      if (auto sky = engine::Resources::Load<engine::Material>(p.skybox))
        engine::RenderSettings::SetSkybox(sky);
      else
        engine::Log::Error(std::string("MainGameplay: sky material \"") + p.skybox +
                           "\" did not load; the scene keeps its sky");
    }
    Vehicle* bus = vehicle.get();
    if (p.effect && bus) {
      const engine::Transform& at = bus->transform();
      if (engine::Object* fx = Spawn(p.effect, at.position(), at.rotation(), "weather effect"))
        fx_weather = fx;
      const engine::Vec3 rain_at =
          bus->interiorRain ? bus->interiorRain->transform().position() : at.position();
      if (engine::Object* rain =
              Spawn("Int_Rain", rain_at, engine::Quat{1, 0, 0, 0}, "interior rain")) {
        rain->transform().SetParent(&bus->transform());
        rain->SetActive(false);
        rainInt = rain;
      }
    }
    if (w != day_sunny && bus)
      if (engine::Camera* rear = bus->RearCam.get()) rear->backgroundColor = p.fog;
  }
  if (disable_fog) engine::RenderSettings::SetFog(false);
}

void MainGameplay::HideMainPanels(bool on) {
  hud::Show(Panel_Dashboard, on);
  hud::Show(Panel_Left, on);
  hud::Show(Panel_Right, on);
  if (vehicle && vehicle->entered_bus_stop) hud::Show(Panel_Doors, on);
  SetGUISteering();
}

void MainGameplay::SetGUISteering() {
  TouchSteeringWheel* wheel = steering_wheel.get();
  switch (Level::GetDrivingMode()) {
    case 0:
      hud::Show(btn_steer_left, false);
      hud::Show(btn_steer_right, false);
      if (wheel) wheel->visible = false;
      break;
    case 1:
      hud::Show(btn_steer_left, true);
      hud::Show(btn_steer_right, true);
      if (wheel) wheel->visible = false;
      break;
    case 2:
      hud::Show(btn_steer_left, false);
      hud::Show(btn_steer_right, false);
      if (wheel) wheel->visible = true;
      break;
    default:
      break;
  }
  switch (Level::GetGear()) {
    case 0:
      hud::Show(automatic_gearbox, true);
      hud::Show(manual_gearbox, false);
      manual_transmission = false;
      AutoGearSwitch(1);
      break;
    case 1:
      hud::Show(manual_gearbox, true);
      hud::Show(automatic_gearbox, false);
      manual_transmission = true;
      break;
    default:
      break;
  }
}

void MainGameplay::DrivingModeSet() {
  Level::SetSetDrivingPopup(1);
  hud::Show(Panel_DrivingMode, false);
  if (vController) vController->RefreshSteeringMode();
  if (!Level::IsTutorial())
    HideMainPanels(true);
  else
    hud::Show(Panel_Tutorial, true);
}

void MainGameplay::Awake() {
  paused = false;
  engine::AudioListener::SetVolume(0);  // silent until the half-second start
  DeviceRange();
  if (build_drive) {
    LoadWorld();
    LoadBus();
    WireBus();
    if (vController) vController->GearForward();
    if (Level::free_ride != 0 || Level::multiplayer != 0)
      SetWeather(Level::freeride_weather);
    else if (route)
      SetWeather(route->weather);
    else
      SetWeather(day_sunny);
    if (Level::multiplayer == 0) StartTraffic(*this);
    LeaveDriveWithoutMapOrBus(*this);
  }
  hud::Show(transition, true);
}

void MainGameplay::LoadWorld() {
  const engine::Vec3 origin{0, 0, 0};
  const engine::Quat none{1, 0, 0, 0};
  if (Level::multiplayer != 0) {
    const std::string n = std::to_string(Level::map);
    tempMap = Spawn("Maps/map" + n, origin, none, "map");
    engine::Object* mp = Spawn("Multiplayer_Maps/mp_map" + n, origin, none, "multiplayer");
    tempRoute = mp;
    if (tempMap) map = tempMap->GetComponent<Map>();
    if (mp) {
      mp_main = mp->GetComponent<MultiplayerMain>();
      route = mp->GetComponent<Route>();
    }
    spawn_id = RoomSpawn(engine::Random::Range(0, 8));
    if (MultiplayerMain* m = mp_main.get()) {
      m->main = &object();
      const auto& points = m->SpawnPoints;
      if (static_cast<int>(points.size()) <= spawn_id)
        engine::Log::Error("MainGameplay: the multiplayer content of map " + n + " has " +
                           std::to_string(points.size()) +
                           " spawn points, 8 are needed; the bus starts at another one");
      if (!points.empty()) {
        const auto& p = points[static_cast<size_t>(spawn_id) % points.size()];
        if (p) {
          spawnPosition = p->transform().position();
          spawnRotation = p->transform().rotation();
        }
      }
    }
    return;
  }
  tempMap = Spawn("Maps/" + GetMapName(), origin, none, "map", /*needed=*/true);
  if (tempMap) map = tempMap->GetComponent<Map>();
  if (Level::free_ride != 0) {
    Spawn("FreeRide/" + GetMapName(), origin, none, "free-ride");
  } else {
    tempRoute = Spawn("Routes/" + GetRouteName(), origin, none, "route");
    if (tempRoute) route = tempRoute->GetComponent<Route>();
  }
  if (engine::Object* start = engine().Find("SpawnPoint")) {
    spawnPosition = start->transform().position();
    spawnRotation = start->transform().rotation();
  } else {
    engine::Log::Error("MainGameplay: no scene object named \"SpawnPoint\" after loading map \"" +
                       GetMapName() + "\"; the bus starts at the origin");
  }
}

void MainGameplay::LoadBus() {
  const int bus = Level::GetVehicle();
  tempVehicle = Spawn("Vehicles/bus" + std::to_string(bus), spawnPosition, spawnRotation, "bus",
                      /*needed=*/Level::multiplayer == 0);
  engine::Object* holder = tempVehicle.get();
  if (!holder) return;
  // Articulated buses are driven through their front section.
  if (bus == 5 || bus == 13) {
    const DoubleBus* db = holder->GetComponent<DoubleBus>();
    if (db && db->Front)
      holder = db->Front.get();
    else
      engine::Log::Error("MainGameplay: bus " + std::to_string(bus) +
                         " has no DoubleBus with a Front; driving its root object");
  }
  vController = holder->GetComponent<VehicleController>();
  soundController = holder->GetComponent<engine::EngineSound>();
  vehicle = holder->GetComponent<Vehicle>();
  if (!vController || !vehicle)
    engine::Log::Error("MainGameplay: bus " + std::to_string(bus) +
                       " lacks its VehicleController or Vehicle; the drive has no bus to drive");
  if (engine::EngineSound* s = soundController.get()) s->SetEnabled(false);
  if (VehicleController* vc = vController.get()) {
    vc->handbrakeValue = 1.0f;
    vc->gas = 0;
  }
}

void MainGameplay::WireBus() {
  Vehicle* bus = vehicle.get();
  if (bus) bus->main = this;
  CameraControl* cam = main_camera.get();
  if (!cam) return;
  cam->main = this;
  if (!bus) return;
  cam->Target = &bus->object();
  if (CamInterior* interior = cam->m_camInt.get()) interior->vehicle = &bus->object();
  const CarCameras* points = bus->object().GetComponent<CarCameras>();
  if (!points && tempVehicle) points = tempVehicle->GetComponentInChildren<CarCameras>(true);
  if (points) {
    cam->top_camera = points->topCamera;
    cam->interior_camera2 = points->interiorCamera2;
  }
}

void MainGameplay::OnEnable() {
  if (skidmarks) {
    engine::Object* marks =
        engine::Instantiate(*skidmarks, engine::Vec3{0, 0, 0}, engine::Quat{1, 0, 0, 0});
    engine::Skidmarks* renderer = marks ? marks->GetComponent<engine::Skidmarks>() : nullptr;
    if (VehicleController* vc = vController.get())
      if (engine::CarDynamics* dyn = vc->dynamics()) dyn->SetSkidmarks(renderer);
  }
  engine::Time::SetTimeScale(1);
  hud::SetText(speed_metrics, Level::GetSpeed() != 0 ? "MPH" : "KMH");
  if (steering_wheel) steering_wheel->visible = false;
  if (Level::GetSetDrivingPopup() != 0) {
    if (!Level::IsTutorial()) {
      SetGUISteering();
    } else {
      HideMainPanels(false);
      if (steering_wheel) steering_wheel->visible = false;
      hud::Show(Panel_Tutorial, true);
    }
  } else {
    HideMainPanels(false);
    if (steering_wheel) steering_wheel->visible = false;
    hud::Show(Panel_DrivingMode, true);
  }
  hud::Show(Panel_Doors, false);
  if (val_timer) init_timer_color = val_timer->color;
  const bool auto_engine = Level::GetAutoStartEngine() != 0;
  hud::Show(sprite_gas, auto_engine);
  hud::Show(sprite_brake, auto_engine);
  hud::Show(sprite_start_engine, !auto_engine);
  // A free ride has no leg to count down.
  if (Level::free_ride != 0) hud::Show(timer_single_player, false);
  if (Level::multiplayer != 0) {
    hud::Show(timer_single_player, false);
    hud::Show(pause_btn_restart, false);
    hud::Show(btn_show_players_mp, true);
  }
  InputController::RestartPressed();
  initial_last_update = static_cast<float>(engine::Time::time());
  fade_to_transparent = true;
  go = true;
}

void MainGameplay::Start() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
  if (AnalyticsLogger* log = AnalyticsLogger::Instance()) log->LevelStart();
}

}  // namespace game
