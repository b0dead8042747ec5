/*
 * Builds the world the control tests drive in: modules, a tiled floor, a bus made from JSON data
 * and a gameplay object that carries only wiring. The constructor prepares modules and ground, so
 * SpawnBus can drop a bus at once; the controller of that bus can then go to Gameplay, and Frames
 * moves time on.
 */
#include "controls_fixture.h"

#include <fstream>
#include <sstream>

#include "engine/assets/object_template.h"
#include "engine/audio/audio_module.h"
#include "engine/physics/physics.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "game/bus/input_controller.h"
#include "game/profile/level.h"

namespace kbtest {

using engine::Object;

ControlsTest::ControlsTest()
    : platform(engine.AddModule<engine::PlatformModule>("/nonexistent-bus-controls-test")),
      input(engine.AddModule<engine::InputModule>()) {
  engine.AddModule<engine::PreferenceStore>("");  // memory only
  engine.AddModule<engine::AudioModule>(engine::AudioOptions{false, ""});
  engine::PhysicsWorld::Of(engine);
  engine::Screen::SetSize(1280, 720);
  // Tiles, not one huge box: the world's box ray test is as precise as the box is small.
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) {
      Object& tile = engine.CreateObject("Tile");
      // Centres run from -80 to 80 in steps of 40, so the floor spans -100 to 100 both ways. A box
      // 2 high centred at -1 has its top at y = 0.
      tile.transform().SetPosition({i * 40.0f, -1, j * 40.0f});
      tile.AddComponent<engine::BoxCollider>().SetSize({40, 2, 40});
    }
}

Object& ControlsTest::SpawnBus(const std::string& controller, const engine::Json& fields) {
  const std::string path = std::string(KB_VEHICLE_DATA_DIR) + "/bus.json";
  std::ifstream in(path);
  EXPECT_TRUE(in) << "missing " << path;
  std::stringstream text;
  text << in.rdbuf();
  engine::Json data = engine::Json::parse(text.str());
  for (auto& component : data["components"])
    if (component["type"] == "TestDriver") {
      // The swap happens in the JSON before parsing. Fields given by the test replace those of the
      // same name, and the driver's others stay.
      component["type"] = controller;
      component.update(fields);
    }
  engine::ErrorList errors;
  auto t = engine::ObjectTemplate::Parse(data, path, errors);
  for (const auto& e : errors.errors()) ADD_FAILURE() << e;
  // A reference must be returned, so a failed load throws after its errors are recorded as test
  // failures.
  if (!t) throw std::runtime_error("template " + path + " did not load");
  Object* bus = engine::Instantiate(*t, engine, engine::Vec3{0, 0.3f, 0});
  if (!bus) throw std::runtime_error("template " + path + " did not instantiate");
  return *bus;
}

game::MainGameplay& ControlsTest::Gameplay(game::VehicleController* controller) {
  Object& holder = engine.CreateObject("Main");
  engine::Engine::ConstructionScope scope(engine);
  auto& gameplay = holder.AddComponent<game::MainGameplay>();
  gameplay.build_drive = false;
  gameplay.SetEnabled(false);  // the wiring only: no drive loop
  gameplay.vController = controller;
  return gameplay;
}

void ControlsTest::Frames(int count) {
  for (int i = 0; i < count; ++i) engine.Tick(1.0 / 60);
}

}  // namespace kbtest
