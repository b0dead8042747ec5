/*
 * Builds the scene that the bus tests share and the helpers that drive it. The constructor creates
 * and wires every object before a frame has run; tests then set fields or call the bus directly
 * and advance time through Run or MoveTo, which tick the engine in fixed steps. ArriveAt builds on
 * MoveTo, and the HUD and lamp helpers act at once without a tick. The pointers kept in the rig
 * are the same objects handed to the bus and the gameplay controller, so a test sees what those
 * changed.
 */
#include "bus_rig.h"

#include <memory>

#include "engine/audio/audio_module.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/projector.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "game/gameplay/pasager.h"
#include "game/names/layers.h"
#include "game/profile/level.h"

namespace bustest {

using engine::Transform;

namespace {

std::shared_ptr<engine::Material> Mat(engine::Color c) {
  auto m = std::make_shared<engine::Material>();
  m->color = c;
  return m;
}

// A clip of zero samples, so it plays as silence; Clip(1) holds 8000 of them. Tests only need the
// playing state, not the sound.
std::shared_ptr<engine::AudioClip> Clip(float seconds) {
  constexpr int kRate = 8000;
  return std::make_shared<engine::AudioClip>(
      1, kRate, std::vector<std::int16_t>(static_cast<size_t>(seconds * kRate)));
}

// The offset is local to the parent: under the bus, which starts at y = 2, a child at y = -2 sits
// at ground height.
Object& Child(Object& parent, const std::string& name, const Vec3& at = {0, 0, 0}) {
  Object& o = parent.engine().CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(at);
  return o;
}

// Each lamp gets its own pair of materials. Lit() compares a lamp's current material with its
// matOn, so the two must stay distinct objects.
game::VehicleLight& Lamp(Object& bus, const std::string& name) {
  Object& o = Child(bus, name);
  auto& renderer = o.AddComponent<engine::MeshRenderer>();
  auto& lamp = o.AddComponent<game::VehicleLight>();
  lamp.matOn.asset = Mat({1, 1, 1, 1});
  lamp.matOff.asset = Mat({0.1f, 0.1f, 0.1f, 1});
  renderer.SetSharedMaterial(lamp.matOn.asset);  // lit until the drive starts
  return lamp;
}

engine::AudioSource& Sound(Object& bus, const std::string& name, bool loop) {
  auto& s = Child(bus, name).AddComponent<engine::AudioSource>();
  s.SetClip(Clip(1));
  s.loop = loop;
  return s;
}

// The box is 14 long and centred on z, so the stop at 40 covers 33 to 47 and the 12-long bus
// parked there (34 to 46) fits inside. At kStopZ + 25 the bus spans 59 to 71, clear of both this
// zone and the final one, which starts at 73.
Object& Zone(engine::Engine& e, const std::string& name, float z, bool finalStop) {
  Object& zone = e.CreateObject(name);
  zone.SetTag("Bus_Stop");
  zone.transform().SetPosition({0, 1.5f, z});
  auto& box = zone.AddComponent<engine::BoxCollider>();
  box.SetSize({8, 3, 14});
  // A trigger reports the bus without blocking it, so the bus can roll through.
  box.SetTrigger(true);
  zone.AddComponent<game::BusStop>().final_stop = finalStop;
  return zone;
}

// An alighting figure as the pool holds it: the root is pooled, the passenger sits on a
// child with its walking points.
Object* Figure(engine::Engine& e, int tip) {
  Object& root = e.CreateObject("exitpasager" + std::to_string(tip));
  Object& passenger = Child(root, "Passenger");
  auto& p = passenger.AddComponent<game::Pasager>();
  // The type number ties the figure to its seat group; the root's name carries the same number.
  p.tip_pasager = tip;
  p.exit_bus = true;
  // Names built by appending: GCC 12 misreads `"p" + std::to_string(i)` as an overlapping copy.
  for (int i = 0; i < 5; ++i) {
    std::string name = "p";
    name += std::to_string(i);
    p.path_points.emplace_back(&Child(root, name));
  }
  return &root;
}

}  // namespace

// world is initialised from engine, so engine must stay declared before it in the class.
BusRig::BusRig() : world(engine::PhysicsWorld::Of(engine)) {
  engine::AddRenderSystem(engine, nullptr);
  engine.AddModule<engine::AudioModule>(engine::AudioOptions{false, ""});
  engine.AddModule<engine::PoolManager>();

  const engine::Engine::ConstructionScope scope(engine);

  Object& ground = engine.CreateObject("Ground");
  // Half of the box's height of 2 lies above its centre at -1, which puts the road surface at y =
  // 0.
  ground.transform().SetPosition({0, -1, 0});
  ground.AddComponent<engine::BoxCollider>().SetSize({60, 2, 400});

  // The gameplay controller and its HUD.
  Object& m = engine.CreateObject("Main");
  main = &m.AddComponent<game::MainGameplay>();
  main->build_drive = false;
  Object& routeObject = engine.CreateObject("Route");
  route = &routeObject.AddComponent<game::Route>();
  // Seconds per leg: 75 is the allowance at the start, 45 the one handed over at the first stop.
  // Tests check these numbers.
  route->stations_time = {75, 45, 30};
  main->route = route;
  const auto hud = [&](const std::string& name, bool shown) {
    Object& o = Child(m, name);
    o.SetActive(shown);
    return &o;
  };
  panelDoors = hud("Panel_Doors", false);
  doorsOpen = hud("sprite_doors_open", false);
  doorsClose = hud("sprite_doors_close", true);
  cinemaDown = hud("panel_cinematic_down", false);
  cinemaUp = hud("panel_cinematic_up", false);
  // The indicator and hazard sprites begin in their "on" state, so a test can see the start of the
  // drive switch them over.
  blinkLeftOn = hud("sprite_blink_left_on", true);
  blinkLeftOff = hud("sprite_blink_left_off", false);
  blinkRightOn = hud("sprite_blink_right_on", true);
  blinkRightOff = hud("sprite_blink_right_off", false);
  hazardsOn = hud("hazards_on", true);
  hazardsOff = hud("hazards_off", false);
  main->Panel_Doors = panelDoors;
  main->sprite_doors_open = doorsOpen;
  main->sprite_doors_close = doorsClose;
  main->panel_cinematic_down = cinemaDown;
  main->panel_cinematic_up = cinemaUp;
  main->sprite_blink_left_on = blinkLeftOn;
  main->sprite_blink_left_off = blinkLeftOff;
  main->sprite_blink_right_on = blinkRightOn;
  main->sprite_blink_right_off = blinkRightOff;
  main->hazards_on = hazardsOn;
  main->hazards_off = hazardsOff;
  // btn_doors_anim is left out on purpose: a missing HUD widget must not stop the bus.

  // Cameras and controller stand still (disabled): the test sets what the bus reads.
  Object& cams = engine.CreateObject("Cameras");
  camera = &cams.AddComponent<game::CameraControl>();
  camInterior = &Child(cams, "Interior").AddComponent<game::CamInterior>();
  orbit = &Child(cams, "Orbit").AddComponent<game::CamMouseOrbit>();
  camera->m_camInt = camInterior;
  camera->m_scrMouseOrbit = orbit;
  camera->SetEnabled(false);
  camInterior->SetEnabled(false);
  orbit->SetEnabled(false);
  main->main_camera = camera;
  // The display speed and the body's velocity are separate here: a test that rolls through a stop
  // sets both, 36 km/h and 10 m/s.
  controller = &engine.CreateObject("Controller").AddComponent<game::VehicleController>();
  controller->SetEnabled(false);
  main->vController = controller;

  // The bus, floating just above the ground (no wheel dynamics here).
  bus = &engine.CreateObject("Bus");
  bus->SetTag("Car");
  bus->SetLayer(game::layers::kPlayerBus);
  bus->transform().SetPosition({0, 2, 0});
  body = &bus->AddComponent<engine::RigidBody>();
  // Without wheels to carry it the bus would drop; its hull bottom hangs at 2 - 1.5 = 0.5 above
  // the road.
  body->SetUseGravity(false);
  body->SetFreezeRotation(true);
  auto& hull = bus->AddComponent<engine::BoxCollider>();
  hull.SetSize({2.5f, 3, 12});
  // Rubbing contact then takes nothing off the velocity a test sets.
  hull.SetFriction(0);
  axles = &bus->AddComponent<engine::Axles>();
  axles->frontAxle.suspensionTravel = kTravel;
  axles->rearAxle.suspensionTravel = kTravel;
  vehicle = &bus->AddComponent<game::Vehicle>();
  vehicle->main = main;
  main->vehicle = vehicle;

  door0 = &Child(*bus, "Door0", {1.25f, 0, 4}).AddComponent<game::Door>();
  door1 = &Child(*bus, "Door1", {1.25f, 0, -1}).AddComponent<game::Door>();
  door1->open_degrees = 90;
  vehicle->doors = {door0, door1};

  low = &Lamp(*bus, "LowBeam");
  high = &Lamp(*bus, "HighBeam");
  left = &Lamp(*bus, "BlinkLeft");
  right = &Lamp(*bus, "BlinkRight");
  brake = &Lamp(*bus, "Brake");
  reverse = &Lamp(*bus, "Reverse");
  vehicle->low_beam = {low};
  vehicle->high_beam = {high};
  vehicle->blinkers_left = {left};
  vehicle->blinkers_right = {right};
  vehicle->stops = {brake};
  vehicle->rear_lights = {reverse};
  projection = &Child(*bus, "Projection", {0, 1, 6});
  projection->AddComponent<engine::Projector>();
  projection->transform().SetLocalEulerAngles({30, 0, 0});
  vehicle->projection_light = projection;

  // Three seats per group is a number tests rely on: a fourth passenger of one type is counted but
  // gets no figure.
  for (int t = 0; t < game::Vehicle::kSeatGroups; ++t)
    for (int i = 0; i < 3; ++i)
      vehicle->SeatGroup(t).emplace_back(
          &Child(*bus, "Seat" + std::to_string(t) + "_" + std::to_string(i)));
  vehicle->exit_spawn_point = &Child(*bus, "ExitSpawn", {1.5f, -1.5f, 3.5f});
  // The steps lead away from the door side at x = 2, 3, 4 and 5, at road height.
  for (int i = 0; i < 4; ++i)
    vehicle->exit_steps.emplace_back(
        &Child(*bus, "ExitStep" + std::to_string(i), {2.0f + i, -2, 3.5f}));

  vehicle->sound_door_open = &Sound(*bus, "DoorOpen", false);
  vehicle->sound_door_close = &Sound(*bus, "DoorClose", false);
  vehicle->sound_passengers = &Sound(*bus, "Murmur", true);
  blinkSound = &Sound(*bus, "Blink", true);
  vehicle->sound_blink = blinkSound;
  vehicle->sound_reverse = &Sound(*bus, "Reverse", true);
  vehicle->sound_horn = &Sound(*bus, "Horn", true);
  airSound = &Sound(*bus, "Air", false);
  vehicle->sounds_air = {airSound};

  smoke = &Child(*bus, "Smoke", {0, -1, -6}).AddComponent<engine::ParticleSystem>();
  vehicle->smoke_system = smoke;
  sparks = &Child(*bus, "Sparks");
  engine::ParticlePresets::Sparks(sparks->AddComponent<engine::ParticleSystem>());
  // The source has to be inactive: the crash tests count live particle systems other than the
  // smoke as sparks.
  sparks->SetActive(false);
  vehicle->crash_particles = sparks;

  rearCam = &Child(*bus, "RearCam", {0, 1, -6}).AddComponent<engine::Camera>();
  vehicle->RearCam = rearCam;
  Object& w = Child(*bus, "Wipers");
  wipers = &w.AddComponent<game::Wipers>();
  wipers->wiper_l = &Child(w, "WiperL");
  wipers->wiper_r = &Child(w, "WiperR");
  vehicle->wipers = wipers;

  stopZone = &Zone(engine, "BusStop", kStopZ, false);
  finalZone = &Zone(engine, "BusStopFinish", kFinalZ, true);

  pool = &engine.CreateObject("Pools").AddComponent<engine::SpawnPool>("exitpass");
  // t is captured by value so each template keeps its own type after the loop. The template names
  // match the root names made in Figure, and tests count spawned figures by them.
  for (int t = 0; t < game::Vehicle::kSeatGroups; ++t)
    pool->AddTemplate(std::string("exitpasager").append(std::to_string(t)),
                      [t](engine::Engine& e) { return Figure(e, t); });
}

void BusRig::Run(double seconds) {
  // Adding 0.5 rounds to the nearest frame; truncating alone could turn 3 * kFrame into 2 frames.
  // Run(0.1) gives 6.
  const int frames = static_cast<int>(seconds / kFrame + 0.5);
  for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
}

void BusRig::MoveTo(float z) {
  body->SetPosition({0, 2, z});
  // Clears any speed left from driving, which would otherwise carry the bus on during the frames
  // that follow.
  body->SetVelocity({0, 0, 0});
  Run(3 * kFrame);
}

void BusRig::ArriveAt(Object& zone) {
  // Set before the move, because MoveTo already ticks and the bus counts as arrived only when this
  // speed is at rest.
  controller->vehicleSpeed = 0;
  MoveTo(zone.transform().position().z);
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(vehicle->entered_bus_stop) << "the bus did not come to rest in " << zone.name();
}

void BusRig::Board(int n, int tip) {
  for (int i = 0; i < n; ++i) vehicle->AddPassengerSitDown(tip);
}

void BusRig::HudAsDoorsOpen() {
  panelDoors->SetActive(false);
  doorsOpen->SetActive(true);
  doorsClose->SetActive(false);
}

// Counts figures of all types together.
int BusRig::Alighted() const {
  return pool->SpawnedCount();
}

// Compares which material is in use, not its colour, and needs a MeshRenderer on the lamp's own
// object, as Lamp() sets up.
bool BusRig::Lit(const game::VehicleLight& lamp) {
  return lamp.object().GetComponent<engine::MeshRenderer>()->sharedMaterial() == lamp.matOn.asset;
}

}  // namespace bustest
