/*
 * Supplies what the driving tests share: a road path, a ground, a bus and a frame loop. BendPath
 * is plain geometry and needs no engine. The constructor adds only the physics module, leaving a
 * derived fixture to add others before it spawns anything. Ground and SpawnBus then fill the
 * engine's scene, and Run steps it.
 */
#include "demo_fixture.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/assets/json.h"
#include "engine/assets/object_template.h"
#include "engine/physics/physics.h"

namespace kbtest {

game::RoutePath BendPath(const engine::Vec3& start, float before, float radius, float degrees,
                         float after) {
  game::RoutePath path;
  path.route = "fixture";
  engine::Vec3 p = start;
  float heading = 0;  // radians, 0 along +z, positive turning right (towards +x)
  const auto step = [&](float len) {
    p += engine::Vec3(std::sin(heading), 0, std::cos(heading)) * len;
    path.points.push_back(p);
  };
  path.points.push_back(p);
  // Straights are made of whole metres, so a fractional length rounds up: 60.5 gives 61 steps.
  for (float d = 0; d < before; d += 1) step(1);
  const float arc = std::fabs(glm::radians(degrees)) * radius;
  const float sign = degrees < 0 ? -1.0f : 1.0f;
  // The last step takes the remainder: radius 15 and 90 degrees make 23.56 m, so 23 full steps and
  // one of 0.56. Turning half before and half after each step lays it along the arc's mean
  // direction. With 0 degrees the loop is skipped and the path stays straight.
  for (float d = 0; d < arc; d += 1) {
    const float len = std::min(1.0f, arc - d);
    heading += sign * len / radius * 0.5f;
    step(len);
    heading += sign * len / radius * 0.5f;
  }
  for (float d = 0; d < after; d += 1) step(1);
  float total = 0;
  // Keeps s as long as points, each entry being the distance from the start, beginning with 0.
  for (size_t i = 0; i < path.points.size(); ++i) {
    if (i > 0) total += glm::length(path.points[i] - path.points[i - 1]);
    path.s.push_back(total);
  }
  return path;
}

DemoFixture::DemoFixture() {
  engine.AddModule<engine::PhysicsWorld>();
}

void DemoFixture::Ground() {
  engine::Object& ground = engine.CreateObject("Ground");
  constexpr int kTiles = 12;
  constexpr float kTile = 40;
  for (int i = 0; i < kTiles; ++i)
    for (int j = 0; j < kTiles; ++j) {
      engine::Object& tile = engine.CreateObject("Tile", &ground.transform());
      // The index offset runs from -6 to 5, so the ground covers -260 to 220 on both axes. The
      // tiles are 2 m thick and centred at -1, which puts their top at y = 0.
      tile.transform().SetLocalPosition({(i - kTiles / 2) * kTile, -1, (j - kTiles / 2) * kTile});
      tile.AddComponent<engine::BoxCollider>().SetSize({kTile, 2, kTile});
    }
}

engine::Object& DemoFixture::SpawnBus(const std::string& controller, const engine::Vec3& position,
                                      float yawDegrees) {
  std::ifstream in(KB_BUS_TEMPLATE);
  EXPECT_TRUE(in) << "missing " << KB_BUS_TEMPLATE;
  std::stringstream text;
  text << in.rdbuf();
  engine::Json j = engine::Json::parse(text.str());
  // The whole entry is replaced, so no setting of the old component carries over to the new one.
  for (auto& c : j["components"])
    if (c["type"] == "TestDriver") c = {{"type", controller}};
  engine::ErrorList errors;
  auto t = engine::ObjectTemplate::Parse(j, KB_BUS_TEMPLATE, errors);
  for (const auto& e : errors.errors()) ADD_FAILURE() << e;
  // Throws because gtest's ASSERT macros cannot be used in a function that returns a value.
  if (!t) throw std::runtime_error("the bus template did not load");
  engine::Object* o = engine::Instantiate(*t, engine, position,
                                          glm::angleAxis(glm::radians(yawDegrees), engine::kUp));
  if (!o) throw std::runtime_error("the bus template did not instantiate");
  return *o;
}

bool DemoFixture::Run(double seconds, const std::function<bool()>& until) {
  const int frames = static_cast<int>(std::lround(seconds * 60));
  for (int i = 0; i < frames; ++i) {
    engine.Tick(1.0 / 60);
    // Asked after the tick, so the condition sees the finished frame. Without one, the full time
    // runs and the result is false.
    if (until && until()) return true;
  }
  return false;
}

}  // namespace kbtest
