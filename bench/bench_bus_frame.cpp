// One frame of the player's bus being driven, with every component that rides along: the
// controller over the vehicle physics, the body with its two doors, twelve lamps, wipers and
// turn signals, the main camera with its four view behaviours, and twenty touch buttons (the
// accelerator and a steering button held). Headless: no window, no sound device.
// Target: at most 0.2 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/object_template.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform_module.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/rendering.h"
#include "engine/ui/ui_module.h"
#include "game/bus/cam_fixed.h"
#include "game/bus/cam_interior.h"
#include "game/bus/cam_mouse_orbit.h"
#include "game/bus/camera_control.h"
#include "game/bus/car_cameras.h"
#include "game/bus/door.h"
#include "game/bus/input_controller.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/bus/vehicle_light.h"
#include "game/bus/wipers.h"
#include "game/gameplay/main_gameplay.h"
#include "game/profile/level.h"

namespace {

using engine::Object;
using engine::Ref;

// The 12 t bus of the vehicle suite, driven by the game's controller.
Object* SpawnBus(engine::Engine& engine) {
  std::ifstream in(std::string(KB_VEHICLE_DATA_DIR) + "/bus.json");
  std::stringstream text;
  text << in.rdbuf();
  engine::Json data = engine::Json::parse(text.str());
  for (auto& component : data["components"])
    if (component["type"] == "TestDriver") component["type"] = "VehicleController";
  engine::ErrorList errors;
  const auto t = engine::ObjectTemplate::Parse(data, "bus", errors);
  return t ? engine::Instantiate(*t, engine, engine::Vec3{0, 0.3f, 0}) : nullptr;
}

Object& Child(engine::Engine& engine, Object& parent, const std::string& name,
              engine::Vec3 at = {0, 0, 0}) {
  Object& o = engine.CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(at);
  return o;
}

void BM_DrivenBusFrame(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Warning);
  engine::Engine engine;
  engine.AddModule<engine::PlatformModule>("/nonexistent-bench-bus-frame");
  engine.AddModule<engine::PreferenceStore>("");
  engine.AddModule<engine::InputModule>();
  engine.AddModule<engine::UiModule>();
  engine.AddModule<engine::AudioModule>(engine::AudioOptions{false, ""});
  engine::PhysicsWorld::Of(engine);
  engine::AddRenderSystem(engine, nullptr);
  game::Level::SetDrivingMode(1);  // buttons

  for (int i = -3; i <= 3; ++i)
    for (int j = -3; j <= 3; ++j) {
      Object& tile = engine.CreateObject("Tile");
      tile.transform().SetPosition({i * 40.0f, -1, j * 40.0f});
      tile.AddComponent<engine::BoxCollider>().SetSize({40, 2, 40});
    }

  Object* bus = SpawnBus(engine);
  if (!bus) {
    state.SkipWithError("the bus template did not load");
    return;
  }
  auto& controller = *bus->GetComponent<game::VehicleController>();

  Object& mainHolder = engine.CreateObject("Main");
  game::MainGameplay* gameplay = nullptr;
  game::Vehicle* body = nullptr;
  game::CameraControl* cameras = nullptr;
  std::vector<game::InputController*> buttons;
  {
    engine::Engine::ConstructionScope scope(engine);
    gameplay = &mainHolder.AddComponent<game::MainGameplay>();
    gameplay->build_drive = false;
    gameplay->SetEnabled(false);  // wiring only: the drive loop is not part of the bus

    body = &bus->AddComponent<game::Vehicle>();
    body->main = gameplay;
    for (float side : {-1.0f, 1.0f}) {
      auto& door = Child(engine, *bus, "Door", {1.25f, 1.5f, side * 3}).AddComponent<game::Door>();
      body->doors.push_back(&door);
    }
    // Twelve lamps: low and high beams, brake lamps, indicators and rear lamps, each with
    // one flare.
    const auto lamp = [&](const char* name, engine::Vec3 at) {
      Object& o = Child(engine, *bus, name, at);
      Object& flare = Child(engine, o, "Flare");
      auto& l = o.AddComponent<game::VehicleLight>();
      l.halo = l.has_flares = true;
      l.flares = {&flare};
      return Ref<game::VehicleLight>(&l);
    };
    for (float x : {-1.0f, 1.0f}) {
      body->low_beam.push_back(lamp("LowBeam", {x, 1, 6}));
      body->high_beam.push_back(lamp("HighBeam", {x, 1.1f, 6}));
      body->stops.push_back(lamp("Stop", {x, 1, -6}));
      body->rear_lights.push_back(lamp("Rear", {x, 1.1f, -6}));
    }
    body->blinkers_left = {lamp("BlinkL", {-1.2f, 1, 6}), lamp("BlinkLR", {-1.2f, 1, -6})};
    body->blinkers_right = {lamp("BlinkR", {1.2f, 1, 6}), lamp("BlinkRR", {1.2f, 1, -6})};

    Object& wiperHolder = Child(engine, *bus, "Wipers", {0, 2, 6});
    auto& wipers = wiperHolder.AddComponent<game::Wipers>();
    wipers.wiper_l = &Child(engine, wiperHolder, "WiperL", {-0.5f, 0, 0});
    wipers.wiper_r = &Child(engine, wiperHolder, "WiperR", {0.5f, 0, 0});
    body->wipers = &wipers;

    auto& carCams = bus->AddComponent<game::CarCameras>();
    carCams.interiorCamera = &Child(engine, *bus, "DriverEye", {0.6f, 2.2f, 5});
    carCams.CameraLookAtPoint = &Child(engine, *bus, "LookAt", {0, 2, 0});
    carCams.topCamera = &Child(engine, *bus, "Top", {0, 20, 0});
    carCams.interiorCamera2 = &Child(engine, *bus, "Aisle", {0, 2.2f, -3});

    Object& camera = engine.CreateObject("MainCamera");
    camera.transform().SetPosition({0, 6, -14});
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<game::CamMouseOrbit>();
    camera.AddComponent<game::CamInterior>();
    camera.AddComponent<game::CamFixed>();
    cameras = &camera.AddComponent<game::CameraControl>();
    cameras->main = gameplay;
    cameras->Target = bus;

    gameplay->vController = &controller;
    gameplay->vehicle = body;
    gameplay->main_camera = cameras;
    gameplay->go = true;

    // The driving screen's buttons, one role each.
    Object& knob = engine.CreateObject("GearKnob");
    knob.transform().SetPosition({0, 0.2f, 0});
    const std::vector<bool game::InputController::*> roles = {
        &game::InputController::accelerate,
        &game::InputController::brake,
        &game::InputController::steer_left,
        &game::InputController::steer_right,
        &game::InputController::start_engine,
        &game::InputController::bus_doors,
        &game::InputController::gear_drive,
        &game::InputController::gear_reverse,
        &game::InputController::gear_up,
        &game::InputController::gear_down,
        &game::InputController::pause,
        &game::InputController::camera,
        &game::InputController::blink_left,
        &game::InputController::blink_right,
        &game::InputController::lights_switch,
        &game::InputController::wipers,
        &game::InputController::horn,
        &game::InputController::hazards,
        &game::InputController::mp_show_players,
        &game::InputController::seatbelt};
    for (const auto role : roles) {
      auto& b = engine.CreateObject("Button").AddComponent<game::InputController>();
      b.*role = true;
      b.main = gameplay;
      b.gear_knob = &knob;
      buttons.push_back(&b);
    }
  }

  engine.Tick(1.0 / 60);
  controller.GearForward();
  buttons[0]->OnPress(true);                            // accelerator held
  buttons[2]->OnPress(true);                            // steering left held: a tight circle
  buttons[14]->OnPress(true);                           // headlights on
  buttons[15]->OnPress(true);                           // wipers on
  buttons[17]->OnPress(false);                          // hazards flashing
  for (int i = 0; i < 300; ++i) engine.Tick(1.0 / 60);  // rolling, wipers sweeping

  for (auto _ : state) engine.Tick(1.0 / 60);
  state.counters["kmh"] = controller.vehicleSpeed;
}

BENCHMARK(BM_DrivenBusFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
