// The guidance on the HUD of a small drive: it leads to the next stop along the road and on
// to the one after when a stop is served, stays off a free ride, a multiplayer drive, an
// ended drive and the last stop's far side, and the pause panel's button switches it, the
// profile keeping the choice for the next drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/rendering.h"
#include "engine/ui/label.h"
#include "game/bus/vehicle.h"
#include "game/bus/vehicle_controller.h"
#include "game/gameplay/main_gameplay.h"
#include "game/guidance/guidance_arrow.h"
#include "game/guidance/guidance_toggle.h"
#include "game/guidance/route_guidance.h"
#include "game/guidance/route_minimap.h"
#include "game/profile/level.h"
#include "tests/guidance/path_builder.h"
#include "tests/support/temp_dir.h"

namespace kbtest {
namespace {

using engine::Object;
using engine::Vec3;
using game::Level;
using game::MainGameplay;
using game::RouteGuidance;

// The drive parameters and the pause outlive a scene: put back as they were.
struct SavedDrive {
  int free_ride = Level::free_ride, multiplayer = Level::multiplayer, map = Level::map,
      route = Level::route;
  ~SavedDrive() {
    Level::free_ride = free_ride;
    Level::multiplayer = multiplayer;
    Level::map = map;
    Level::route = route;
    MainGameplay::paused = false;
  }
};

class RouteGuidanceTest : public ::testing::Test {
 protected:
  RouteGuidanceTest() {
    engine.AddModule<engine::AssetDatabase>(dir.path());
    engine.AddModule<engine::PreferenceStore>(dir / "prefs.db");
    engine.AddModule<engine::PoolManager>();
    engine.AddModule<engine::AudioModule>(engine::AudioOptions{false, ""});
    engine::AddRenderSystem(engine, nullptr);
    Level::free_ride = 0;
    Level::multiplayer = 0;
    Level::map = 1;
    Level::route = 0;
    Level::SetSetDrivingPopup(1);  // no steering question: the driving HUD comes straight up
    // North 100 m, then east: stop 0 round the corner, stop 1 at the end.
    Write("RoutePaths/map1/route0.txt",
          RoutePathText(CornerPath({{0, 0, 0}, {0, 0, 100}, {200, 0, 100}}, {150, 300})));
  }

  void Write(const std::string& rel, const std::string& text) const {
    const std::filesystem::path p = std::filesystem::path(dir.path()) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

  // The drive on a hand-placed bus, and the guidance panel as the HUD has it.
  void Build() {
    Object& bus = engine.CreateObject("Bus");
    bus.AddComponent<game::VehicleController>().SetEnabled(false);
    bus.AddComponent<game::Vehicle>().SetEnabled(false);
    busAt = &bus.transform();
    Object& dash = engine.CreateObject("Panel_Dashboard");
    Object& doors = engine.CreateObject("Panel_Doors");
    doors.SetActive(false);
    {
      engine::Engine::ConstructionScope scope(engine);
      Object& o = engine.CreateObject("Main");
      drive = &o.AddComponent<MainGameplay>();
      drive->build_drive = false;
      drive->vController = bus.GetComponent<game::VehicleController>();
      drive->vehicle = bus.GetComponent<game::Vehicle>();
      drive->Panel_Dashboard = &dash;
      drive->Panel_Doors = &doors;
    }
    engine::Engine::ConstructionScope scope(engine);
    Object& g = engine.CreateObject("Guidance");
    Object& panel = engine.CreateObject("panel", &g.transform());
    panel.SetActive(false);
    guidance = &g.AddComponent<RouteGuidance>();
    guidance->main = &drive->object();
    guidance->panel = &panel;
    guidance->arrow =
        &engine.CreateObject("arrow", &panel.transform()).AddComponent<game::GuidanceArrow>();
    guidance->distance =
        &engine.CreateObject("distance", &panel.transform()).AddComponent<engine::UiLabel>();
    guidance->caption =
        &engine.CreateObject("caption", &panel.transform()).AddComponent<engine::UiLabel>();
    guidance->minimap =
        &engine.CreateObject("minimap", &panel.transform()).AddComponent<game::RouteMinimap>();
    Object& button = engine.CreateObject("pause_btn_guidance");
    toggle = &button.AddComponent<game::GuidanceToggle>();
    toggle->guidance = guidance;
    toggle->caption =
        &engine.CreateObject("caption", &button.transform()).AddComponent<engine::UiLabel>();
  }

  // Puts the bus at (x, z) heading yaw degrees clockwise from north, and runs a frame.
  void BusAt(float x, float z, float yaw = 0, int frames = 1) {
    busAt->SetPositionAndRotation({x, 0, z}, engine::QuatFromEuler({0, yaw, 0}));
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60);
  }

  std::string Distance() const { return guidance->distance->text; }
  std::string Caption() const { return guidance->caption->text; }

  SavedDrive saved;
  TempDir dir;
  engine::Engine engine;
  engine::Transform* busAt = nullptr;
  MainGameplay* drive = nullptr;
  RouteGuidance* guidance = nullptr;
  game::GuidanceToggle* toggle = nullptr;
};

TEST_F(RouteGuidanceTest, LeadsAlongTheRoadAndOnToTheNextStopWhenOneIsServed) {
  Build();
  BusAt(0, 0);
  ASSERT_TRUE(guidance->shown());
  EXPECT_EQ(guidance->stop(), 0);
  EXPECT_EQ(Distance(), "150 m") << "along the road, not the 111 m of the straight line";
  EXPECT_EQ(Caption(), "STOP 1 OF 2");
  EXPECT_NEAR(guidance->arrowAngle(), 0, 2);

  // Near the corner the arrow swings right with the road, and the distance has fallen.
  BusAt(0, 85, 0, 60);
  EXPECT_EQ(Distance(), "65 m");
  EXPECT_GT(guidance->arrowAngle(), 35);

  // The stop is served where it stands: on to the last one.
  BusAt(50, 100, 90);
  drive->current_bus_station = 1;
  BusAt(50, 100, 90);
  EXPECT_EQ(guidance->stop(), 1);
  EXPECT_EQ(Distance(), "150 m");
  EXPECT_EQ(Caption(), "LAST STOP");
  EXPECT_TRUE(guidance->shown());

  // Past the last stop there is nowhere left to lead.
  drive->current_bus_station = 2;
  BusAt(200, 100, 90);
  EXPECT_FALSE(guidance->shown());
  EXPECT_EQ(guidance->stop(), -1);
}

TEST_F(RouteGuidanceTest, StaysOffWhereThereIsNoRouteToLeadOrTheDrivingHudIsDown) {
  Build();
  BusAt(0, 10);
  ASSERT_TRUE(guidance->shown());
  const struct {
    const char* what;
    void (*set)(MainGameplay&, bool on);
  } cases[] = {
      {"free ride", [](MainGameplay&, bool on) { Level::free_ride = on; }},
      {"multiplayer", [](MainGameplay&, bool on) { Level::multiplayer = on; }},
      {"paused", [](MainGameplay&, bool on) { MainGameplay::paused = on; }},
      {"driving panels hidden",
       [](MainGameplay& m, bool on) { m.Panel_Dashboard->SetActive(!on); }},
      {"doors button up at a stop", [](MainGameplay& m, bool on) { m.Panel_Doors->SetActive(on); }},
      {"drive ended", [](MainGameplay& m, bool on) { m.win_or_fail = on; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(*drive, true);
    BusAt(0, 12);
    EXPECT_FALSE(guidance->shown());
    c.set(*drive, false);
    BusAt(0, 14);
    EXPECT_TRUE(guidance->shown());
  }
}

TEST_F(RouteGuidanceTest, PauseButtonSwitchesItAndTheProfileKeepsTheChoice) {
  EXPECT_EQ(Level::GetGuidance(), 1) << "on for a new player";
  Build();
  BusAt(0, 10);
  ASSERT_TRUE(guidance->shown());
  toggle->OnClick();
  EXPECT_EQ(Level::GetGuidance(), 0);
  EXPECT_EQ(toggle->caption->text, game::GuidanceToggle::CaptionFor(false));
  BusAt(0, 12);
  EXPECT_FALSE(guidance->shown());

  // The next drive starts with it off, and the button brings it back.
  engine.DestroyImmediate(guidance->object());
  engine.DestroyImmediate(drive->object());
  engine.DestroyImmediate(toggle->object());
  Build();
  BusAt(0, 20, 0, 3);
  EXPECT_FALSE(guidance->shown());
  toggle->OnClick();
  EXPECT_EQ(Level::GetGuidance(), 1);
  BusAt(0, 30, 0, 1);
  EXPECT_TRUE(guidance->shown());
  EXPECT_EQ(Distance(), "120 m");
}

TEST_F(RouteGuidanceTest, AMissingRoadPathIsReportedOnceAndLeavesTheDriveAlone) {
  Level::route = 3;
  engine::LogCapture log;
  Build();
  BusAt(0, 10, 0, 5);
  EXPECT_FALSE(guidance->shown());
  EXPECT_EQ(log.Count("route guidance: off for this drive: no road path for map1/route3"), 1);
}

}  // namespace
}  // namespace kbtest
