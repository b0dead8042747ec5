// The bus against the city as the generator writes it (the build's asset tree): the solid
// pieces a bus can hit cost a crash, the ground, kerbs and zones cost nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bus_rig.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "engine/assets/object_template.h"
#include "game/names/layers.h"

namespace bustest {
namespace {

namespace fs = std::filesystem;

// Every object of a template file with a collider, by its path in the file, seen by `visit`
// with its layer and whether the collider is a trigger.
template <class F>
void ForEachCollider(const engine::Json& o, const std::string& path, F&& visit) {
  const int layer = o.value("layer", 0);
  if (const auto c = o.find("components"); c != o.end())
    for (const engine::Json& comp : *c) {
      const std::string type = comp.value("type", "");
      if (type.size() > 8 && type.compare(type.size() - 8, 8, "Collider") == 0)
        visit(path, layer, comp.value("isTrigger", false));
    }
  if (const auto kids = o.find("children"); kids != o.end())
    for (const engine::Json& k : *kids)
      ForEachCollider(k, path + "/" + k.value("name", "?"), visit);
}

// Over the whole written tree: a solid collider on the ground layer is a wall the bus goes
// into for free; a zone off it would be a layer of its own for nothing.
TEST(CityLayers, SolidThingsAreOffTheGroundLayerAndZonesOnIt) {
  int solid = 0, zones = 0;
  for (const auto& entry : fs::recursive_directory_iterator(KB_ASSET_DIR)) {
    if (entry.path().extension() != ".json") continue;
    const std::string file = fs::relative(entry.path(), KB_ASSET_DIR).string();
    std::ifstream in(entry.path());
    const engine::Json data = engine::Json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!data.is_object()) continue;
    const auto visit = [&](const std::string& path, int layer, bool trigger) {
      if (trigger) {
        ++zones;
        EXPECT_EQ(layer, game::layers::kGround) << file << ": " << path << " is a zone";
      } else if (path.ends_with("/GroundCollider")) {
        EXPECT_EQ(layer, game::layers::kGround) << file << ": " << path;
      } else {
        ++solid;
        EXPECT_NE(layer, game::layers::kGround) << file << ": " << path << " is solid";
      }
    };
    if (data.contains("objects"))
      for (const engine::Json& o : data["objects"]) ForEachCollider(o, o.value("name", "?"), visit);
    else
      ForEachCollider(data, data.value("name", "?"), visit);
  }
  EXPECT_GT(solid, 100);
  EXPECT_GT(zones, 100);
}

// The rig's bus driven into pieces of the written tree, past its first second so that a crash
// can be reported at once.
class CityCrashes : public ::testing::Test {
 protected:
  CityCrashes() {
    rig.engine.AddModule<engine::AssetDatabase>(KB_ASSET_DIR);
    rig.Run(1.2);
  }

  engine::Object& Place(const std::string& path, const Vec3& at, float yaw = 0) {
    const auto t =
        rig.engine.GetModule<engine::AssetDatabase>()->Load<engine::ObjectTemplate>(path);
    engine::Object* o =
        t ? engine::Instantiate(*t, rig.engine, at, engine::QuatFromEuler({0, yaw, 0})) : nullptr;
    if (!o) throw std::runtime_error(path + " did not load from " KB_ASSET_DIR);
    rig.Run(3 * kFrame);  // physics places the new colliders
    return *o;
  }

  // Copies of the sparks alive in the scene.
  int Sparks() const {
    int n = 0;
    for (const auto* ps : rig.engine.FindObjectsOfType<engine::ParticleSystem>())
      n += ps != rig.smoke;
    return n;
  }

  // Drives straight on at 8 m/s for up to `seconds`, stopping at the first sparks.
  bool DriveUntilSparks(double seconds) {
    return rig.RunUntil(
        [&] {
          rig.body->SetVelocity({0, 0, 8});
          return Sparks() > 0;
        },
        seconds);
  }

  BusRig rig;
};

TEST_F(CityCrashes, DrivingIntoARealPieceCostsOneCrash) {
  // One piece of each solid layer: a building, a street lamp, a tree, a bench and a traffic
  // car.
  for (const char* piece : {"Prefabs/townhouse_ochre", "Prefabs/street_lamp", "Prefabs/tree_oak",
                            "Prefabs/bench", "Traffic/traffic0"}) {
    SCOPED_TRACE(piece);
    rig.MoveTo(0);
    rig.Run(2.2);  // the last crash and its sparks are over
    rig.orbit->shake = 0;
    const int xp = rig.main->xp_points;
    engine::Object& o = Place(piece, {0, 0, 14});
    ASSERT_TRUE(DriveUntilSparks(3)) << "no sparks: the piece does not count";
    EXPECT_EQ(rig.main->xp_points, xp - 50);
    EXPECT_FLOAT_EQ(rig.orbit->shake, 0.5f);
    // Pushed on against it for half a second more: still one crash.
    for (int i = 0; i < 30; ++i) {
      rig.body->SetVelocity({0, 0, 8});
      rig.engine.Tick(kFrame);
    }
    EXPECT_EQ(rig.main->xp_points, xp - 50);
    rig.engine.DestroyImmediate(o);
  }
}

// A real stop at the kerb: the bus rolls along the kerb line, past its shelter and sign and
// through its zone, and touches nothing that counts.
TEST_F(CityCrashes, RollingAlongTheKerbAtAStopCostsNothing) {
  // The stop's kerb runs along z at x = 3; the bus's right side is 5 cm off it.
  Place("Bus_Stop", {3, 0, 30});
  rig.stopZone->SetActive(false);
  rig.finalZone->SetActive(false);
  rig.body->SetPosition({3 - 0.05f - 1.25f, 2, 0});
  rig.Run(3 * kFrame);
  bool entered = false;
  for (int i = 0; i < 8 * 60; ++i) {
    rig.body->SetVelocity({0, 0, 8});
    rig.engine.Tick(kFrame);
    entered = entered || rig.vehicle->entered_bus_collider || rig.vehicle->entered_bus_stop;
  }
  EXPECT_GT(rig.bus->transform().position().z, 50) << "the bus was held up on the way";
  EXPECT_TRUE(entered) << "the stop's zone did not see the bus";
  EXPECT_EQ(Sparks(), 0);
  EXPECT_EQ(rig.main->xp_points, 0);
}

}  // namespace
}  // namespace bustest
