// The level crossings of the written maps (the build's asset tree), run end to end: started
// as the bus starts them, the barriers swing down across the lanes before the train reaches
// the road, the lamps flash, the road opens once the train is through, and the train is
// removed far down the line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "game/bus/level_crossing.h"
#include "game/bus/vehicle_light.h"
#include "game/traffic/cale_ferata.h"

namespace crossingtest {
namespace {

using engine::Json;
using engine::Object;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

float Horizontal(const Vec3& v) {
  return std::hypot(v.x, v.z);
}

// The ground and the level crossings of a map, as a scene of their own.
engine::Json CrossingScene(int map) {
  std::ifstream in(std::string(KB_ASSET_DIR) + "/Maps/map" + std::to_string(map) + ".json");
  const Json data = Json::parse(in);
  Json objects = Json::array();
  for (const Json& c : data["children"])
    if (c["name"] == "GroundCollider" || c["name"] == "LevelCrossings") objects.push_back(c);
  return {{"objects", objects}};
}

// The far end of a barrier arm: its stripes run along the pivot's local +x.
Vec3 ArmTip(const Object& arm) {
  float length = 0;
  for (const engine::Transform* c : arm.transform().children())
    if (c->object().name().rfind("Arm", 0) == 0) length += c->localScale().x;
  return arm.transform().TransformPoint({length, 0, 0});
}

class WrittenCrossings : public ::testing::TestWithParam<int> {};

TEST_P(WrittenCrossings, RunEndToEnd) {
  engine::Engine engine;
  engine.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
  engine::LogCapture log;
  engine::ErrorList errors;
  const auto scene = engine::ObjectTemplate::Parse(CrossingScene(GetParam()), "scene", errors);
  ASSERT_TRUE(scene) << (errors.errors().empty() ? "" : errors.errors().front());
  engine::InstantiateScene(*scene, engine);
  engine.Tick(kFrame);

  auto crossings = engine.FindObjectsOfType<game::CaleFerata>();
  ASSERT_EQ(crossings.size(), 1u);
  game::CaleFerata& x = *crossings[0];
  const Object& stop0 = *x.dont_cross0;
  const Object& stop1 = *x.dont_cross1;
  Object& arm1 = *x.bariera1;
  engine::Ref<Object> train = x.train;
  const float half_train = train->GetComponent<engine::BoxCollider>()->size().y * 0.5f;

  // The road's centre line, through the middle of the two stop colliders along their travel.
  const Vec3 road_centre = (stop0.transform().position() + stop1.transform().position()) * 0.5f;
  const Vec3 road_dir = stop0.transform().forward();
  const auto off_centre_line = [&](const Vec3& p) {
    const Vec3 d = p - road_centre;
    return std::abs(d.x * road_dir.z - d.z * road_dir.x);
  };
  // Where the train's centre is along its run, 0 at the road.
  const auto along = [&] {
    return glm::dot(train->transform().position() - road_centre, train->transform().up());
  };
  // The train waits out of sight, on a line through the crossing, facing it.
  const Vec3 to_road = road_centre - train->transform().position();
  EXPECT_GT(glm::dot(to_road, train->transform().up()), 180);
  EXPECT_LT(
      Horizontal(to_road - train->transform().up() * glm::dot(to_road, train->transform().up())),
      1.0f);
  // Up, the arms stand; the road is open.
  EXPECT_GT(ArmTip(arm1).y - arm1.transform().position().y, 3);
  EXPECT_TRUE(x.traffic_go);

  // The bus's approach: a start trigger's parent holds the crossing.
  Object* start = nullptr;
  for (const engine::Transform* c : x.transform().children())
    if (c->object().CompareTag("initiate_caleferata")) start = &c->object();
  ASSERT_TRUE(start);
  start->transform().parent()->object().GetComponent<game::LevelCrossing>()->Initiate();
  EXPECT_EQ(stop0.tag(), "caleferata_stop");

  bool flashed = false;
  double reached_road = -1, opened = -1;
  float last_along = 0;
  for (int i = 0; i < 40 * 60 && train; ++i) {
    engine.Tick(kFrame);
    for (const auto* lamp : engine.FindObjectsOfType<game::VehicleLight>())
      flashed |= lamp->object().GetComponent<engine::MeshRenderer>()->sharedMaterial() ==
                 lamp->matOn.asset;
    if (!train) break;
    last_along = along();
    if (reached_road < 0 && along() > -half_train - 4) {
      reached_road = engine.clock().time();
      EXPECT_LE(arm1.transform().localEulerAngles().z, 5) << "the barriers are not down";
      EXPECT_GT(reached_road, 4) << "the train comes too soon after the start";
      // Down, the arm lies across its lanes at about a metre, its tip at the centre line.
      const Vec3 tip = ArmTip(arm1);
      EXPECT_NEAR(tip.y - arm1.transform().position().y, 0, 0.4);
      EXPECT_LT(off_centre_line(tip), 1.0f);
      EXPECT_GT(off_centre_line(arm1.transform().position()), 3.0f);
    }
    if (opened < 0 && x.traffic_go) {
      opened = engine.clock().time();
      EXPECT_GT(along() - half_train, 5) << "open before the train is through";
    }
    if (reached_road < 0) {
      EXPECT_FALSE(x.traffic_go);
    }
  }
  EXPECT_FALSE(train) << "the train was not removed";
  EXPECT_GT(last_along, 100) << "removed in sight of the crossing";
  EXPECT_GT(reached_road, 0);
  EXPECT_GT(opened, reached_road);
  EXPECT_TRUE(flashed);
  EXPECT_EQ(stop1.tag(), "caleferata_go");
  EXPECT_EQ(log.Count("[error]"), 0) << (log.lines().empty() ? "" : log.lines().front());
}

INSTANTIATE_TEST_SUITE_P(Maps, WrittenCrossings, ::testing::Values(3, 6, 9));

}  // namespace
}  // namespace crossingtest
