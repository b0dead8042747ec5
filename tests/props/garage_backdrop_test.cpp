// The main menu's garage backdrop as the generator builds it: its objects parse, carry the
// names and components the menu wires itself to, a bus on the spawn spot stands on the
// turning disc, and each camera pose frames the bus where the menu's panels leave room,
// with angles a raw-angle glide can cross the short way.
#include "content/scenes/garage_backdrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/object_template.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "game/props/hanging.h"
#include "game/props/turntable.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Json;
using engine::Vec3;

class GarageBackdropTest : public ::testing::Test {
 protected:
  GarageBackdropTest() : out(dir.path()) {
    scene["objects"] = Json::array();
    for (Json& o : content::scenes::GarageBackdrop(out)) scene["objects"].push_back(std::move(o));
  }
  const Json* Root(const std::string& name) const {
    for (const Json& o : scene["objects"])
      if (o["name"] == name) return &o;
    return nullptr;
  }

  kbtest::TempDir dir;
  content::ContentWriter out;
  Json scene;
};

TEST_F(GarageBackdropTest, ParsesWithTheObjectsTheMenuFindsByName) {
  EXPECT_TRUE(out.errors().empty()) << out.errors().front();
  engine::ErrorList errors;
  ASSERT_NE(engine::ObjectTemplate::Parse(scene, "garage", errors), nullptr)
      << (errors.errors().empty() ? "" : errors.errors().front());
  const std::map<std::string, std::string> wanted = {
      {"Main Camera", "Camera"},  {"Normal_Cam_Point", ""},   {"Garage_Cam_Point", ""},
      {"Turntable", "Turntable"}, {"HangingSign", "Hanging"}, {"Sun", "SceneRenderSettings"}};
  for (const auto& [name, type] : wanted) {
    const Json* o = Root(name);
    ASSERT_NE(o, nullptr) << name;
    if (type.empty()) {
      EXPECT_FALSE(o->contains("components")) << name << " is an empty pose";
      continue;
    }
    const Json& cs = (*o)["components"];
    EXPECT_TRUE(std::any_of(cs.begin(), cs.end(), [&](const Json& c) { return c["type"] == type; }))
        << name << " has no " << type;
  }
  EXPECT_EQ((*Root("Main Camera"))["tag"], "MainCamera");
  // Every file the objects name was written by the same call.
  const std::string written = Json(out.written()).dump();
  for (const char* path : {"Meshes/Garage/turntable", "Materials/Garage/sign_face",
                           "Textures/Garage/depot_sign", "Textures/Garage/turntable_top"})
    EXPECT_NE(written.find(path), std::string::npos) << path;
}

TEST_F(GarageBackdropTest, BusStandsOnTheDiscAndEveryPoseFramesIt) {
  engine::Engine engine;
  engine.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
  engine::AddRenderSystem(engine, nullptr);
  engine::ErrorList errors;
  const auto parsed = engine::ObjectTemplate::Parse(scene, "garage", errors);
  ASSERT_NE(parsed, nullptr);
  engine::InstantiateScene(*parsed, engine);
  engine.Tick(0);  // wakes everything; no time passes, so nothing turns or swings yet

  engine::Object* table = engine.Find("Turntable");
  ASSERT_NE(table, nullptr);
  engine::Transform* spotTransform = table->transform().Find("vehicle_spawn_pos");
  ASSERT_NE(spotTransform, nullptr);
  engine::Object* spot = &spotTransform->object();
  ASSERT_NE(table->GetComponent<game::Turntable>(), nullptr);
  const game::Hanging* sign = engine.Find("HangingSign")->GetComponent<game::Hanging>();
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(sign->hang);

  // The spot is on the middle of the disc's top, heading +z, and a 12 m bus's wheels
  // (1.05 m either side, 3.4 m ahead of its middle) stand on the disc.
  const engine::Bounds disc = table->GetComponent<engine::Renderer>()->bounds();
  const Vec3 at = spot->transform().position();
  EXPECT_NEAR(at.y, disc.max.y, 1e-3);
  EXPECT_NEAR(at.x, 0, 1e-4);
  EXPECT_NEAR(at.z, 0, 1e-4);
  EXPECT_NEAR(spot->transform().forward().z, 1, 1e-5);
  EXPECT_GE(disc.size().x / 2, std::hypot(1.05f + 0.15f, 3.4f));

  engine::Object* cameraObject = engine.Find("Main Camera");
  engine::Camera* camera = cameraObject->GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  camera->SetAspect(16.0f / 9.0f);
  const Vec3 busMiddle = at + Vec3{0, 1.55f, 0};
  struct Frame {
    const char* pose;
    float xMin, xMax, yMin, yMax;  // where the bus's middle falls in the view
  };
  // Scene pose anywhere in view. The menu glides to the garage pose when it opens and stays
  // there on every screen, so that pose keeps the bus right of the main screen's panels and
  // the garage's figures on the left, above its bar.
  const Frame frames[] = {{"Main Camera", 0.2f, 0.8f, 0.2f, 0.8f},
                          {"Normal_Cam_Point", 0.55f, 0.9f, 0.3f, 0.8f},
                          {"Garage_Cam_Point", 0.55f, 0.8f, 0.45f, 0.8f}};
  std::vector<Vec3> angles;
  for (const Frame& f : frames) {
    const engine::Object* pose = engine.Find(f.pose);
    ASSERT_NE(pose, nullptr) << f.pose;
    cameraObject->transform().SetPositionAndRotation(pose->transform().position(),
                                                     pose->transform().rotation());
    const Vec3 v = camera->WorldToViewportPoint(busMiddle);
    EXPECT_GT(v.z, 0) << f.pose;
    EXPECT_GE(v.x, f.xMin) << f.pose;
    EXPECT_LE(v.x, f.xMax) << f.pose;
    EXPECT_GE(v.y, f.yMin) << f.pose;
    EXPECT_LE(v.y, f.yMax) << f.pose;
    // Clear of the longest display bus as it turns (an articulated one reaches 14 m).
    const Vec3 p = pose->transform().position();
    EXPECT_GT(std::hypot(p.x, p.z), 14.5f) << f.pose;
    angles.push_back(pose->transform().eulerAngles());
  }
  // Pitch a little down, no roll, yaws together: no angle sits across the 0/360 seam.
  for (const Vec3& a : angles) {
    EXPECT_GE(a.x, 0);
    EXPECT_LT(a.x, 30);
    EXPECT_NEAR(a.z, 0, 1e-3);
    EXPECT_NEAR(a.y, angles.front().y, 30);
    EXPECT_GT(a.y, 30);
    EXPECT_LT(a.y, 330);
  }
}

}  // namespace
